#!/usr/bin/env python3
"""The exports as their users load them: pandas reads the tidy CSV, xarray the
NetCDF file, and both must hold the converter's tables (to the tables' five
decimals) and what `rate-inspect summary` prints of the same model.

    exports_client_test.py --tables rateA-out5.csv --csv model.csv --netcdf model.nc \\
        [--summary summary.csv --summary-text summary.txt]

The tables are read-rateA5a's output for the same rate file; summary.csv is
`summary --csv` (a row per window), summary.txt the text form with its
totals. With a fault description the exports carry its columns and
variables, and the summary's moments, times, M0, Mw, moment of the final
slip and peak moment rate are compared with them. Exits 0 when every check
holds, 1 with a list of the failures otherwise.
"""
import argparse
import math
import os
import re
import sys

import numpy as np
import pandas as pd
import xarray as xr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from converter_tables import first_table_mismatch, read_tables  # noqa: E402

BASE_COLUMNS = ["window", "w", "l", "slip_m", "rake_deg", "u35_m", "u125_m"]
FAULT_COLUMNS = ["time_s", "along_strike_km", "down_dip_km", "depth_km", "latitude_deg",
                 "longitude_deg", "moment_nm"]
UNITS = {"slip": "m", "rake": "degree", "u35": "m", "u125": "m", "final_slip": "m",
         "final_rake": "degree", "time": "s", "moment_rate": "N m s-1", "depth": "km",
         "latitude": "degrees_north", "longitude": "degrees_east"}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def compare_with_tables(name, values, tables):
    """values: (window, w, l) floats; tables: (window, w, l) texts."""
    if not check(values.shape == tables.shape,
                 f"{name}: shape {values.shape}, the tables' {tables.shape}"):
        return
    mismatch = first_table_mismatch(values, tables)
    if mismatch:
        count, (n, w, l) = mismatch
        check(False, f"{name}: {count} values differ from the tables to five decimals, "
                     f"first window {n + 1} W{w + 1} L{l + 1}: {values[n, w, l]!r} vs "
                     f"{tables[n, w, l]}")


def cube(frame, column, shape):
    return frame[column].to_numpy().reshape(shape)


def rigidity_by_row(ds):
    """The description's rigidity at each row's centre depth: a layer holds
    down to its to_depth_km, the first also above it."""
    values = np.atleast_1d(ds.attrs["rigidity_pa"]).astype(float)
    depths = np.atleast_1d(ds.attrs.get("rigidity_to_depth_km", [math.inf])).astype(float)
    rows = []
    for depth in ds["depth"].values[:, 0]:
        rows.append(next((v for d, v in zip(depths, values) if depth <= d), math.nan))
    return np.array(rows)


def summary_totals(path):
    """The totals' lines of `summary`'s text form, as numbers."""
    with open(path) as f:
        text = f.read()
    totals = {}
    patterns = {
        "m0": r"^total moment (\S+) N m \(.*\), Mw (\S+)$",
        "final": r"^moment of the final slip (\S+) N m, Mw (\S+)$",
        "peak": r"^peak moment rate (\S+) N m/s in window (\d+) at (\S+) s$",
    }
    for key, pattern in patterns.items():
        found = re.search(pattern, text, re.MULTILINE)
        if found:
            totals[key] = [float(v) for v in found.groups()]
    return totals


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tables", required=True)
    parser.add_argument("--csv", required=True)
    parser.add_argument("--netcdf", required=True)
    parser.add_argument("--summary", help="summary --csv of the same model")
    parser.add_argument("--summary-text", help="summary's text form, for its totals")
    args = parser.parse_args()

    tables = read_tables(args.tables)
    windows, nw, nl = tables["slip"].shape
    shape = (windows, nw, nl)

    # pandas: the round-trip parser reads the shortest texts back exactly.
    frame = pd.read_csv(args.csv, float_precision="round_trip")
    with_fault = list(frame.columns) == BASE_COLUMNS + FAULT_COLUMNS
    check(with_fault or list(frame.columns) == BASE_COLUMNS,
          f"CSV columns {list(frame.columns)}")
    check(len(frame) == windows * nw * nl, f"CSV has {len(frame)} rows, expected {windows * nw * nl}")
    order = np.stack(np.meshgrid(np.arange(1, windows + 1), np.arange(1, nw + 1),
                                 np.arange(1, nl + 1), indexing="ij"), axis=-1).reshape(-1, 3)
    check(np.array_equal(frame[["window", "w", "l"]].to_numpy(), order),
          "CSV rows are not windows outer, then W, then L")
    for column in BASE_COLUMNS[3:] + (FAULT_COLUMNS if with_fault else []):
        check(frame[column].dtype == np.float64, f"CSV {column} read as {frame[column].dtype}")

    # xarray
    ds = xr.open_dataset(args.netcdf)
    check(ds.attrs.get("Conventions") == "CF-1.8", f"Conventions {ds.attrs.get('Conventions')!r}")
    check(dict(ds.sizes) == {"window": windows, "w": nw, "l": nl}, f"dimensions {dict(ds.sizes)}")
    expected = ["slip", "rake", "u35", "u125", "final_slip", "final_rake"]
    if with_fault:
        expected += ["moment_rate"]
    check(sorted(ds.data_vars) == sorted(expected), f"variables {sorted(ds.data_vars)}")
    # CF auxiliary coordinates: xarray attaches time, latitude, longitude
    # and depth to the variables they locate.
    located = {"slip": ["time", "latitude", "longitude", "depth"],
               "final_slip": ["latitude", "longitude", "depth"], "moment_rate": ["time"]}
    for name, coords in located.items():
        if name in ds:
            want = sorted(coords if with_fault else [])
            have = sorted(c for c in ds[name].coords if c not in ("window", "w", "l"))
            check(have == want, f"{name} has coordinates {have}, expected {want}")
    for name in list(ds.data_vars) + [c for c in ds.coords if c not in ("window", "w", "l")]:
        check(ds[name].attrs.get("units") == UNITS.get(name),
              f"{name} units {ds[name].attrs.get('units')!r}")
        check(bool(ds[name].attrs.get("long_name")), f"{name} has no long_name")
        # GMT takes a variable's range from actual_range, without reading it.
        values = ds[name].values
        check(list(ds[name].attrs.get("actual_range", [])) ==
              [np.nanmin(values), np.nanmax(values)],
              f"{name} actual_range {ds[name].attrs.get('actual_range')}, the values run from "
              f"{np.nanmin(values)} to {np.nanmax(values)}")
    check(np.array_equal(ds["window"].values, np.arange(1, windows + 1)), "window numbers")
    sel = ds.sel(window=1, w=nw, l=nl)  # 1-based labels address the tables' numbering
    check(sel["slip"].item() == ds["slip"].values[0, nw - 1, nl - 1], "labels select by number")

    # The same numbers in both exports, and the tables' to five decimals.
    for column, variable in [("slip_m", "slip"), ("rake_deg", "rake"), ("u35_m", "u35"),
                             ("u125_m", "u125")]:
        from_csv = cube(frame, column, shape)
        from_nc = ds[variable].values
        check(np.array_equal(from_csv, from_nc, equal_nan=True),
              f"{variable}: the CSV and the NetCDF file differ")
        # The tables' rake folds backward slip forward: the exports' is the
        # slip's direction, checked below, not the tables'.
        if variable in tables and variable != "rake":
            compare_with_tables(f"CSV {column}", from_csv, tables[variable])
            compare_with_tables(f"NetCDF {variable}", from_nc, tables[variable])

    u35, u125 = ds["u35"].values, ds["u125"].values
    check(np.allclose(ds["slip"].values, np.hypot(u35, u125), rtol=1e-15, atol=0, equal_nan=True),
          "slip is not the length of (u35, u125)")
    total35, total125 = u35.sum(axis=0), u125.sum(axis=0)
    check(np.allclose(ds["final_slip"].values, np.hypot(total35, total125), rtol=1e-12, atol=1e-15),
          "final_slip is not the length of the summed components")
    # Directions of slip: 35 + atan2 in (-180, 180]; a window without slip
    # takes its subfault's final rake, a subfault that never slips the
    # model's mean rake (its final slip vectors summed, moment-weighted with
    # a fault, each alike without).
    def direction(a35, a125):
        d = 35 + np.degrees(np.arctan2(a125, a35))
        return np.where(d > 180, d - 360, d)

    weight = (rigidity_by_row(ds)[:, None] * np.ones((nw, nl)) if with_fault
              else np.ones((nw, nl)))
    mean = float(direction(np.sum(weight * total35), np.sum(weight * total125)))
    never = (total35 == 0) & (total125 == 0)
    final_rake = np.where(never, mean, direction(total35, total125))
    check(np.allclose(ds["final_rake"].values, final_rake, rtol=0, atol=1e-9),
          "final_rake is not the direction of (U35, U125), or the mean where nothing slips")
    still = (u35 == 0) & (u125 == 0)
    window_rake = np.where(still, final_rake[None, :, :], direction(u35, u125))
    check(np.allclose(ds["rake"].values, window_rake, rtol=0, atol=1e-9, equal_nan=True),
          "rake is not the direction of (u35, u125), or the final rake where a window is still")

    window_moment = None
    if with_fault:
        dt = ds.attrs["sample_interval_s"]
        check(np.allclose(ds["time"].values, dt * np.arange(1, windows + 1), rtol=1e-15, atol=0),
              "time is not n * sample interval")
        check(np.array_equal(cube(frame, "time_s", shape)[:, 0, 0], ds["time"].values),
              "CSV time_s differs from NetCDF time")
        for column, variable in [("depth_km", "depth"), ("latitude_deg", "latitude"),
                                 ("longitude_deg", "longitude")]:
            from_csv = cube(frame, column, shape)
            check(np.array_equal(from_csv, np.broadcast_to(ds[variable].values, shape)),
                  f"CSV {column} differs from NetCDF {variable} or changes between windows")
        hw, hl = ds.attrs["hypocentre_w"], ds.attrs["hypocentre_l"]
        check(np.isclose(ds["latitude"].values[hw - 1, hl - 1], ds.attrs["hypocentre_latitude_deg"],
                         rtol=0, atol=1e-12), "the hypocentre's subfault is not at its latitude")
        window_moment = cube(frame, "moment_nm", shape).sum(axis=(1, 2))
        check(np.allclose(ds["moment_rate"].values * dt, window_moment, rtol=1e-12, atol=0),
              "moment_rate * dt differs from the CSV's moments summed per window")

    if args.summary:
        # Tidy: one row per window, the same columns in each, no total row.
        rows = pd.read_csv(args.summary, dtype={"window": str})
        check(list(rows["window"]) == [str(n) for n in range(1, windows + 1)],
              "summary's rows are not the windows, one each")
        slip = ds["slip"].values
        check(np.array_equal(np.char.mod("%.5f", slip.sum(axis=(1, 2))),
                             np.char.mod("%.5f", rows["slip_sum_m"].to_numpy())),
              "summary's sums of slip differ at five decimals")
        check(np.array_equal(np.char.mod("%.5f", slip.max(axis=(1, 2))),
                             np.char.mod("%.5f", rows["peak_slip_m"].to_numpy())),
              "summary's peak slips differ at five decimals")
        totals = summary_totals(args.summary_text) if args.summary_text else {}
        if with_fault:
            # Seven significant digits, as the summary prints them.
            rtol = 6e-7
            check(np.allclose(rows["moment_nm"].to_numpy(), window_moment, rtol=rtol, atol=0),
                  "summary's moments per window differ from the CSV export's")
            check(np.array_equal(rows["time_s"].to_numpy(), ds["time"].values),
                  "summary's times differ from the NetCDF export's")
            check(np.allclose(rows["moment_rate_nm_s"].to_numpy(), ds["moment_rate"].values,
                              rtol=rtol, atol=0),
                  "summary's moment rates differ from the NetCDF export's")
            check(np.allclose(rows["cumulative_moment_nm"].to_numpy(), np.cumsum(window_moment),
                              rtol=rtol, atol=0),
                  "summary's cumulative moments are not the windows' summed")
            m0 = window_moment.sum()
            mw = 2 / 3 * (np.log10(m0) - 9.1)
            if check("m0" in totals, "summary prints no total moment"):
                check(math.isclose(totals["m0"][0], m0, rel_tol=rtol),
                      f"summary's M0 {totals['m0'][0]} vs the exports' {m0}")
                check(abs(totals["m0"][1] - mw) <= 0.005, f"summary's Mw {totals['m0'][1]}")
            area = ds.attrs["subfault_length_km"] * ds.attrs["subfault_width_km"] * 1e6
            final = float(np.sum(rigidity_by_row(ds)[:, None] * area * ds["final_slip"].values))
            if check("final" in totals, "summary prints no moment of the final slip"):
                check(math.isclose(totals["final"][0], final, rel_tol=rtol),
                      f"summary's moment of the final slip {totals['final'][0]} vs the "
                      f"NetCDF export's {final}")
            rate = ds["moment_rate"].values
            peak = int(np.argmax(rate))
            if check("peak" in totals, "summary prints no peak moment rate"):
                value, window, time = totals["peak"]
                check(math.isclose(value, rate[peak], rel_tol=rtol) and window == peak + 1 and
                      time == ds["time"].values[peak],
                      f"summary's peak moment rate {totals['peak']} vs the NetCDF export's "
                      f"{rate[peak]} in window {peak + 1} at {ds['time'].values[peak]} s")
        else:
            check(not totals, "summary prints moments without a fault")

    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    if not failures:
        print(f"ok: {args.csv} and {args.netcdf} ({windows} windows, {nw} x {nl}"
              f"{', with the fault' if with_fault else ''})")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
