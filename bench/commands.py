#!/usr/bin/python3
"""rate-inspect's commands as a user runs them: start-up, and each command on
the example and on models 10 and 100 times larger, with the figures the
targets are stated in.

    bench/commands.py --inspect build/release/companion/rate-inspect \
                      --make-example build/release/tools/make_example \
                      --fault examples/fault.toml [--scales 1,10,100] [--runs 5]

- start-up: `rate-inspect --version` against /bin/true, interleaved, medians;
- every command at every scale: median wall time, CPU time (user + system)
  and peak resident memory (from wait4), and the ratio of each command's
  time at the largest scale to its time at the one before (10 for linear
  cost);
- check against convert on the largest model;
- the NetCDF export against xarray doing the same from the same rate file
  (numpy reading the numbers, the same arrays, to_netcdf in the classic
  64-bit offset format).

Times are of whole processes, so a loaded machine shows in them: compare
runs taken together only. Python is Debian's /usr/bin/python3, which has
numpy and xarray.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

XARRAY_EXPORT = r'''
import sys, re
import numpy as np
import xarray as xr
path, rows, cols, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
text = open(path, "rb").read()
# Per subfault 14 read steps: the two text lines (steps 8 and 9) are the
# only lines with letters; everything else is numbers, 108 a subfault.
lines = text.split(b"\n")
numbers = b" ".join(l for l in lines if not re.search(rb"[A-CF-Za-cf-z]", l))
values = np.array(numbers.replace(b"D", b"E").split(), dtype=float)
blocks = values.reshape(rows, cols, 108)
s35 = blocks[:, :, 10:59]
s125 = blocks[:, :, 59:108]
u35 = np.moveaxis(s35[:, :, 1:48], 2, 0) / 2.0
u125 = np.moveaxis(s125[:, :, 1:48], 2, 0) / 2.0
slip = np.hypot(u35, u125)
rake = 35.0 + np.degrees(np.arctan2(u125, u35))
rake = np.where(rake > 180.0, rake - 360.0, rake)
t35, t125 = u35.sum(axis=0), u125.sum(axis=0)
final_rake = 35.0 + np.degrees(np.arctan2(t125, t35))
ds = xr.Dataset({
    "slip": (("window", "w", "l"), slip), "rake": (("window", "w", "l"), rake),
    "u35": (("window", "w", "l"), u35), "u125": (("window", "w", "l"), u125),
    "final_slip": (("w", "l"), np.hypot(t35, t125)),
    "final_rake": (("w", "l"), np.where(final_rake > 180.0, final_rake - 360.0, final_rake)),
}, coords={"window": np.arange(1, 48), "w": np.arange(1, rows + 1), "l": np.arange(1, cols + 1)})
ds.to_netcdf(out, format="NETCDF3_64BIT")
'''


def run(argv, cwd):
    """Wall seconds, CPU seconds and peak resident KiB of one run."""
    start = time.perf_counter()
    with open(os.devnull, "wb") as null:
        proc = subprocess.Popen(argv, cwd=cwd, stdout=null, stderr=null)
        _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"failed ({status}): {' '.join(argv)}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def median_run(argv, cwd, runs):
    results = [run(argv, cwd) for _ in range(runs)]
    return (statistics.median(r[0] for r in results), statistics.median(r[1] for r in results),
            max(r[2] for r in results))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--inspect", required=True)
    parser.add_argument("--make-example", required=True)
    parser.add_argument("--fault", required=True)
    parser.add_argument("--scales", default="1,10,100")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    inspect = os.path.abspath(args.inspect)
    scales = [int(s) for s in args.scales.split(",")]

    starts = {"rate-inspect --version": [], "/bin/true": []}
    for _ in range(31):
        starts["rate-inspect --version"].append(run([inspect, "--version"], ".")[0])
        starts["/bin/true"].append(run(["/bin/true"], ".")[0])
    version, true = (statistics.median(v) for v in starts.values())
    print(f"start-up: rate-inspect --version {version * 1e3:.1f} ms, /bin/true "
          f"{true * 1e3:.1f} ms (medians of 31)")

    with tempfile.TemporaryDirectory() as folder:
        fault = os.path.join(folder, "fault.toml")
        commands = {
            "convert": ["convert", "rateA.dat", "-o", "out.csv"],
            "check": ["check", "rateA.dat"],
            "summary": ["summary", "rateA.dat", "--fault", fault],
            "export csv": ["export", "rateA.dat", "--format", "csv", "--fault", fault, "-o", "o.csv"],
            "export netcdf": ["export", "rateA.dat", "--format", "netcdf", "--fault", fault,
                              "-o", "o.nc"],
            "export srf": ["export", "rateA.dat", "--format", "srf", "--fault", fault, "-o",
                           "o.srf"],
            "export fsp": ["export", "rateA.dat", "--format", "fsp", "--fault", fault, "-o",
                           "o.fsp"],
            "final-slip": ["final-slip", "rateA.dat", "--fault", fault, "-o", "f.png"],
            "moment-rate": ["moment-rate", "rateA.dat", "--fault", fault, "-o", "m.svg"],
        }
        table = {}
        for scale in scales:
            rows = 22 * scale
            here = os.path.join(folder, f"x{scale}")
            os.mkdir(here)
            with open(os.path.join(here, "rateA.dat"), "wb") as f:
                subprocess.run([args.make_example, "--rows", str(rows)], stdout=f, check=True)
            # The description's rows follow the model's.
            text = open(args.fault).read().replace("rows = 22", f"rows = {rows}")
            with open(os.path.join(here, "fault.toml"), "w") as f:
                f.write(text)
            runs = args.runs if scale < 100 else max(1, args.runs // 2)
            for name, argv in commands.items():
                argv = [a if a != fault else os.path.join(here, "fault.toml") for a in argv]
                table[(name, scale)] = median_run([inspect] + argv + ["--quiet"], here, runs)
            table[("xarray netcdf", scale)] = median_run(
                ["/usr/bin/python3", "-c", XARRAY_EXPORT, "rateA.dat", str(rows), "43",
                 "xr.nc"], here, runs)

        names = list(commands) + ["xarray netcdf"]
        print(f"\n{'command':<16}" + "".join(f"{f'{s}x wall / cpu / MiB':>28}" for s in scales) +
              (f"{'growth':>9}" if len(scales) > 1 else ""))
        for name in names:
            line = f"{name:<16}"
            for s in scales:
                wall, cpu, rss = table[(name, s)]
                line += f"{wall:>12.3f} s {cpu:>6.3f} s {rss / 1024:>6.0f}"
            if len(scales) > 1:
                line += f"{table[(name, scales[-1])][0] / table[(name, scales[-2])][0]:>9.2f}"
            print(line)
        top = scales[-1]
        print(f"\nat {top}x: check / convert {table[('check', top)][0] / table[('convert', top)][0]:.2f}, "
              f"xarray / export netcdf "
              f"{table[('xarray netcdf', top)][0] / table[('export netcdf', top)][0]:.2f}")


if __name__ == "__main__":
    main()
