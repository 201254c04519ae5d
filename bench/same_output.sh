#!/usr/bin/env bash
# Runs two builds of the converter on the same generated inputs and compares
# their outputs byte for byte: every style of make_example (E, F and D
# formats, repeat counts, nulls), each with LF and with CR LF line ends, on
# the example's grid and on a larger one, whose first 946 subfaults carry
# other values.
#
#     bench/same_output.sh OLD_CONVERTER NEW_CONVERTER MAKE_EXAMPLE
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 OLD_CONVERTER NEW_CONVERTER MAKE_EXAMPLE" >&2
  exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
make_example=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for shape in "22 43" "31 57"; do
 set -- $shape
 for style in e f d repeat null; do
  for ends in "" --crlf; do
    name="grid $1x$2, style ${style}${ends:+ crlf}"
    mkdir -p "$work/old" "$work/new"
    "$make_example" --rows "$1" --cols "$2" --style "$style" $ends > "$work/old/rateA.dat"
    cp "$work/old/rateA.dat" "$work/new/rateA.dat"
    (cd "$work/old" && "$old")
    (cd "$work/new" && "$new")
    if cmp -s "$work/old/rateA-out5.csv" "$work/new/rateA-out5.csv"; then
      echo "same      $name ($(wc -c < "$work/new/rateA-out5.csv") bytes, sha256 $(sha256sum < "$work/new/rateA-out5.csv" | cut -c1-16))"
    else
      echo "DIFFERENT $name"
      status=1
    fi
    rm -rf "$work/old" "$work/new"
  done
 done
done
exit $status
