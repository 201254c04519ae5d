#!/usr/bin/env python3
"""The converter against the floor program, whole process, side by side.

Each runs in a folder of its own on the same rateA.dat. Wall times come from
interleaved runs (program, floor, program, floor, ...) so that a change in the
machine's load hits both alike; the figures are medians. The minor page
faults of the same runs (first touches of fresh pages, which are slow on
some machines) come from wait4's resource usage. Then one run of each under
valgrind's callgrind for the instruction total, and /usr/bin/time -v for the
peak resident memory.

With --baseline, an older build of the converter takes its turn in the same
rounds (baseline, program, floor, ...), so that the two builds are measured
at the same time and each against the floor.

    bench/compare.py --program build/bench/conversion/read-rateA5a \
                     --floor build/bench/bench/floor --input examples/rateA.dat \
                     [--baseline OLD/read-rateA5a]
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

OUTPUT = "rateA-out5.csv"
OUTPUT_BYTES = 1_009_551


def run_once(exe, folder):
    """Wall seconds, CPU seconds (user + system) and minor faults of one run."""
    start = time.perf_counter()
    pid = _spawn(exe, folder)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{exe} failed in {folder}: status {status}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_minflt


def _spawn(exe, folder):
    # posix_spawn has no working-directory action before Python 3.13: chdir
    # around it, the child inherits the folder.
    here = os.getcwd()
    os.chdir(folder)
    try:
        return os.posix_spawn(exe, [exe], os.environ)
    finally:
        os.chdir(here)


def instructions(exe, folder):
    out = os.path.join(folder, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, exe],
                   cwd=folder, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(out) as f:
        for line in f:
            if line.startswith("totals:") or line.startswith("summary:"):
                total = int(line.split()[1])
    os.remove(out)
    return total


def peak_rss_kib(exe, folder):
    r = subprocess.run(["/usr/bin/time", "-v", exe], cwd=folder, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", r.stderr).group(1))


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--program", required=True)
    p.add_argument("--floor", required=True)
    p.add_argument("--baseline", help="an older build of the converter, measured alongside")
    p.add_argument("--input", required=True)
    p.add_argument("--runs", type=int, default=41, help="timed runs of each (default 41)")
    a = p.parse_args()

    for tool in ("valgrind", "/usr/bin/time"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is missing (Debian packages valgrind and time)")

    exes = {"program": os.path.abspath(a.program), "floor": os.path.abspath(a.floor)}
    if a.baseline:
        exes = {"baseline": os.path.abspath(a.baseline), **exes}
    with tempfile.TemporaryDirectory(prefix="rate-compare-") as tmp:
        folders = {}
        for name in exes:
            folders[name] = os.path.join(tmp, name)
            os.mkdir(folders[name])
            shutil.copy(a.input, os.path.join(folders[name], "rateA.dat"))

        wall = {name: [] for name in exes}
        cpu = {name: [] for name in exes}
        faults = {name: [] for name in exes}
        for name in exes:  # warm-up: page cache, output file in place
            run_once(exes[name], folders[name])
        for _ in range(a.runs):
            for name in exes:
                w, c, f = run_once(exes[name], folders[name])
                wall[name].append(w)
                cpu[name].append(c)
                faults[name].append(f)

        for name in exes:
            if name == "floor":
                continue
            size = os.path.getsize(os.path.join(folders[name], OUTPUT))
            if size != OUTPUT_BYTES:
                sys.exit(f"the {name} wrote {size} bytes, not {OUTPUT_BYTES}")

        ir = {name: instructions(exes[name], folders[name]) for name in exes}
        rss = {name: statistics.median(peak_rss_kib(exes[name], folders[name]) for _ in range(5))
               for name in exes}

    ms = lambda s: f"{s * 1e3:8.3f}"
    p90 = lambda xs: statistics.quantiles(xs, n=10)[-1]
    print(f"{'':10}{'wall ms':>10}{'p90 ms':>10}{'cpu ms':>10}{'minor faults':>14}"
          f"{'instructions':>15}{'peak RSS KiB':>14}")
    for name in exes:
        print(f"{name:10}{ms(statistics.median(wall[name])):>10}{ms(p90(wall[name])):>10}"
              f"{ms(statistics.median(cpu[name])):>10}"
              f"{statistics.median(faults[name]):>14,.0f}{ir[name]:>15,}{rss[name]:>14,.0f}")
    print()
    for name in exes:
        if name == "floor":
            continue
        ratio = statistics.median(wall[name]) / statistics.median(wall["floor"])
        pair = statistics.median(p / f for p, f in zip(wall[name], wall["floor"]))
        print(f"{name} wall time / floor's: {ratio:.3f} (ratio of medians), "
              f"{pair:.3f} (median of the {a.runs} side-by-side ratios)")
    print(f"medians of {a.runs} interleaved runs each (wall, cpu, minor faults), and the 90th "
          f"percentile of wall time (a slow first touch shows there); instructions from one "
          f"callgrind run; peak RSS median of 5 runs of /usr/bin/time -v")


if __name__ == "__main__":
    main()
