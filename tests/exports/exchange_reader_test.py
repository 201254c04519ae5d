#!/usr/bin/env python3
"""An independent reader of the SRF 2.0 and FSP exports, written from the
formats' definitions (../shared/formats.md, Graves' SRF 2.0, the SRCMOD FSP
page), not from the writers: it parses the files and checks them against the
NetCDF export of the same model and the converter's tables.

    exchange_reader_test.py --srf model.srf --srf-one model-one.srf \\
        --fsp model.fsp --netcdf model.nc --tables rateA-out5.csv --rate-file rateA.dat \\
        [--srf-strict model-strict.srf] [--srf-padded model-padded.srf] \\
        [--srf-one-line model-one-line.srf] [--summary-text summary.txt]

model.srf holds two components as read, model-one.srf one per point along
its final rake; model.nc is the NetCDF export with a fault description (its
global attributes are the description), rateA-out5.csv read-rateA5a's output
for the same rate file. model-strict.srf is the one-component file in the
version 1.0 layout without the PLANE block, for the strictest readers: it
must hold what model-one.srf holds, VS and DEN aside. model-padded.srf is
the two-component file for readers that interpolate between samples (each
series with a 0 at both ends, TINIT one sample earlier), model-one-line.srf
the one-component file with its PLANE segment on one line. summary.txt is
`rate-inspect summary --fault`, whose moment of the final slip the files'
moment must equal to 1e-6; without it the moment is computed from the
NetCDF export's final slip. Exits 0 when every check holds, 1 with a list of
the failures otherwise.
"""
import argparse
import math
import os
import re
import sys

import numpy as np
import xarray as xr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from converter_tables import first_table_mismatch, read_tables  # noqa: E402
from vincenty_direct import vincenty_direct  # noqa: E402  (Vincenty 1975, from the paper)

# The definitions' units.
CM_PER_M = 100.0
CM2_PER_M2 = 1.0e4
CM_S_PER_KM_S = 1.0e5
UNKNOWN = 999.0

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def close(a, b, rel, abs_=0.0):
    return abs(a - b) <= max(rel * max(abs(a), abs(b)), abs_)


# ---------------------------------------------------------------- SRF 2.0

class Lines:
    """The file's lines with their numbers, for messages."""

    def __init__(self, path):
        with open(path, newline="") as f:
            text = f.read()
        check(text.endswith("\n"), f"{path}: the last line has no line end")
        check("\r" not in text, f"{path}: CR in the line ends")
        self.path = path
        self.lines = text.split("\n")[:-1]
        self.at = 0

    def next(self):
        if self.at >= len(self.lines):
            raise ValueError(f"{self.path}: ends early, after line {self.at}")
        self.at += 1
        return self.lines[self.at - 1]

    def fields(self, count, what):
        line = self.next()
        fields = line.split()
        if len(fields) != count:
            raise ValueError(f"{self.path}:{self.at}: {what}: {len(fields)} fields, "
                             f"expected {count}: {line!r}")
        return fields

    def where(self):
        return f"{self.path}:{self.at}"


def read_series(lines, count, what):
    """count values, from a new line, at most six to a line."""
    values = []
    while len(values) < count:
        line = lines.next()
        fields = line.split()
        check(0 < len(fields) <= 6, f"{lines.where()}: {what}: {len(fields)} values on a line")
        values.extend(float(v) for v in fields)
    check(len(values) == count, f"{lines.where()}: {what}: the series runs into the next line")
    return np.array(values[:count])


def read_srf(path):
    lines = Lines(path)
    srf = {"path": path}
    srf["version"] = lines.next().strip()
    check(srf["version"] in ("1.0", "2.0"), f"{path}: version {srf['version']!r}")
    # The definition allows comment lines here; strict readers do not.
    line = lines.next()
    check(not line.startswith("#"), f"{path}: comment lines after the version line")
    while line.startswith("#"):
        line = lines.next()
    # The PLANE block is optional.
    srf["plane"] = None
    if line.startswith("PLANE"):
        check(line.split() == ["PLANE", "1"], f"{path}: {line!r}, expected PLANE 1")
        # Free format: the segment's 11 values on one line or two.
        segment = lines.next().split()
        srf["plane_lines"] = 1 if len(segment) == 11 else 2
        if len(segment) == 6:
            segment += lines.fields(5, "STK DIP DTOP SHYP DHYP")
        if len(segment) != 11:
            raise ValueError(f"{lines.where()}: a PLANE segment of {len(segment)} values")
        elon, elat, nstk, ndip, length, width = segment[:6]
        stk, dip, dtop, shyp, dhyp = map(float, segment[6:])
        srf["plane"] = dict(elon=float(elon), elat=float(elat), nstk=int(nstk), ndip=int(ndip),
                            len=float(length), wid=float(width), stk=stk, dip=dip, dtop=dtop,
                            shyp=shyp, dhyp=dhyp)
        line = lines.next()
    keyword, np_ = (line.split() + ["", ""])[:2]
    check(keyword == "POINTS", f"{path}: {line!r}, expected POINTS NP")
    # Version 1.0 ends a point's first line after DT.
    names = ["lon", "lat", "dep", "stk", "dip", "area", "tinit", "dt", "vs", "den"]
    if srf["version"] == "1.0":
        names = names[:8]
    points = []
    for _ in range(int(np_)):
        p = dict(zip(names, map(float, lines.fields(len(names), " ".join(names).upper()))))
        rake, s1, n1, s2, n2, s3, n3 = lines.fields(7, "RAKE SLIP1 NT1 SLIP2 NT2 SLIP3 NT3")
        p["rake"] = float(rake)
        p["slip"] = [float(s1), float(s2), float(s3)]
        p["nt"] = [int(n1), int(n2), int(n3)]
        p["sr"] = [read_series(lines, n, f"SR{i + 1}") for i, n in enumerate(p["nt"])]
        points.append(p)
    srf["points"] = points
    check(lines.at == len(lines.lines), f"{path}: {len(lines.lines) - lines.at} lines after "
                                        f"the last point")
    # instaseis goes to the first line holding POINTS.
    first = next(i for i, l in enumerate(lines.lines) if "POINTS" in l)
    check(lines.lines[first].startswith("POINTS "), f"{path}:{first + 1}: POINTS before the block")
    return srf


# ---------------------------------------------------------------- FSP

# The header of a file of the finite-source database, line by line, as its
# parsers take it: blanks collapsed, the unit after every value (999
# included), the bracketed remarks, EventTAG, a Data line, then the
# velocity-density block and the source model's Nsbfs and column lines.
NUM = r"(-?[0-9.]+(?:[eE][-+]?[0-9]+)?)"
INT = r"([0-9]+)"
HEADER_LINES = [
    ("title", r"% -+ FINITE-SOURCE RUPTURE MODEL -+", []),
    ("", r"%", []),
    ("Event", r"% Event : (.+?) ([0-9]{2}/[0-9]{2}/[0-9]{4}|999)(?: \[.*\])?", ["name", "date"]),
    ("EventTAG", r"% EventTAG: (\S+)", ["tag"]),
    ("", r"%", []),
    ("Loc", rf"% Loc : LAT = {NUM} LON = {NUM} DEP = {NUM}", ["LAT", "LON", "DEP"]),
    ("Size", rf"% Size : LEN = {NUM} km WID = {NUM} km Mw = {NUM} Mo = {NUM} Nm",
     ["LEN", "WID", "Mw", "Mo"]),
    ("Mech", rf"% Mech : STRK = {NUM} DIP = {NUM} RAKE = {NUM} Htop = {NUM} km",
     ["STRK", "DIP", "RAKE", "Htop"]),
    ("Rupt", rf"% Rupt : HypX = {NUM} km Hyp[zZ] = {NUM} km avTr = {NUM} s avVr = {NUM} km/s",
     ["HypX", "Hypz", "avTr", "avVr"]),
    ("", r"%", []),
    ("rule", r"% -+ inversion-related parameters -+", []),
    ("", r"%", []),
    ("Invs", rf"% Invs : Nx = {INT} Nz = {INT} Fmin = {NUM} Hz Fmax = {NUM} Hz",
     ["Nx", "Nz", "Fmin", "Fmax"]),
    ("Invs", rf"% Invs : Dx = {NUM} km Dz = {NUM} km", ["Dx", "Dz"]),
    ("Invs", rf"% Invs : Ntw = {INT} Nsg = {INT} \(# of time-windows,# of fault segments\)",
     ["Ntw", "Nsg"]),
    ("Invs", rf"% Invs : LEN = {NUM} s SHF = {NUM} s \(time-window length and time-shift\)",
     ["LEN", "SHF"]),
    ("SVF", r"% SVF : (.+?) \(type of slip-velocity function used\)", ["SVF"]),
    ("", r"%", []),
    ("Data", r"% Data : .*", []),
]


def parse_fsp_header(lines, name):
    """The header fields of `lines` (a file's lines) read in the database's
    layout; a line out of it is a failure, named by its number."""
    collapsed = [re.sub(r"\s+", " ", l).strip() for l in lines]
    fields = {}
    for i, (label, pattern, names) in enumerate(HEADER_LINES):
        found = re.fullmatch(pattern, collapsed[i]) if i < len(collapsed) else None
        if not check(found is not None, f"{name}:{i + 1}: {collapsed[i] if i < len(collapsed) else ''!r} "
                                        f"is not the database's {label or 'blank'} line"):
            return None
        for key, value in zip(names, found.groups()):
            fields[f"{label}.{key}"] = value
    at = next((i for i, l in enumerate(collapsed) if l == "% VELOCITY-DENSITY STRUCTURE"), None)
    if not check(at is not None, f"{name}: no VELOCITY-DENSITY STRUCTURE line"):
        return None
    layers = re.fullmatch(r"% No\. of layers = ([0-9]+)", collapsed[at + 1])
    if not check(layers is not None and collapsed[at + 2] == "%" and
                 re.fullmatch(r"% DEPTH P-VEL S-VEL DENS( QP QS)?", collapsed[at + 3]) and
                 collapsed[at + 4].startswith("% [km]"),
                 f"{name}:{at + 2}: the velocity block's count, columns and units"):
        return None
    count = int(layers.group(1))
    rows = [l[1:].split() for l in collapsed[at + 5:at + 5 + count]]
    check(all(len(r) in (4, 6) for r in rows), f"{name}:{at + 6}: velocity rows {rows}")
    fields["layers"] = np.array([[float(v) for v in r] for r in rows])
    nsbfs = next((re.fullmatch(rf"% Nsbfs = {INT} subfaults", l) for l in collapsed
                  if l.startswith("% Nsbfs")), None)
    check(nsbfs is not None, f"{name}: no '% Nsbfs = N subfaults' line")
    fields["Nsbfs"] = nsbfs.group(1) if nsbfs else None
    return fields


# The header of a file of the database (s1989LOMAPRwald.fsp, Wald et al.
# 1991), down to its velocity block: the layout the parser above follows.
DATABASE_HEADER = """\
% ----------------------------------  FINITE-SOURCE RUPTURE MODEL  --------------------------------
%
% Event : Loma Prieta (Calif.)   10/18/1989   [Wald etal (1991)]
% EventTAG: s1989LOMAPRwald
%
% Loc  : LAT  =  37.041      LON = -121.883     DEP = 17.60
% Size : LEN  =  40.00 km    WID =  20.00 km    Mw = 6.94       Mo = 2.89e+019 Nm
% Mech : STRK =  128         DIP =  70          RAKE = 136      Htop = 1.50 km
% Rupt : HypX =  20.00 km    HypZ = 17.30 km    avTr = 1.9 s    avVr = 2.7 km/s
%
% ----------------------------------  inversion-related parameters  --------------------------------
%
% Invs :   Nx  =   12           Nz  =    8        Fmin = 0.10 Hz     Fmax = 1.0 Hz
% Invs :   Dx  =   3.33 km      Dz  =  2.50 km
% Invs :   Ntw =   3            Nsg =   1         (# of time-windows,# of fault segments)
% Invs :   LEN =  0.70 s        SHF =  0.10 s     (time-window length and time-shift)
% SVF  :   triang                                 (type of slip-velocity function used)
%
% Data :   SGM        TELE         GPS      tril      level
% Data :   16          16           0         0          0
%
% --------------------------------------------------------------------------------------------------
%
% VELOCITY-DENSITY STRUCTURE
% No. of layers =  2
%
%   DEPTH      P-VEL      S-VEL       DENS        QP     QS
%   [km]       [km/s]     [km/s]     [g/cm^3]
%     0.10       1.73       1.00        1.50     9999   9999
%    75.00       8.00       4.62        3.28     9999   9999
%
% SOURCE MODEL PARAMETERS
%   Nsbfs =     96 subfaults
"""


def check_database_layout():
    """The parser reads the database's own header field by field."""
    fields = parse_fsp_header(DATABASE_HEADER.splitlines(), "s1989LOMAPRwald.fsp")
    if not check(fields is not None, "the database's header does not parse"):
        return
    expected = {"Event.name": "Loma Prieta (Calif.)", "Event.date": "10/18/1989",
                "EventTAG.tag": "s1989LOMAPRwald", "Loc.DEP": "17.60", "Size.Mo": "2.89e+019",
                "Rupt.Hypz": "17.30", "Rupt.avVr": "2.7", "Invs.Ntw": "3", "Invs.SHF": "0.10",
                "SVF.SVF": "triang", "Nsbfs": "96"}
    for key, value in expected.items():
        check(fields.get(key) == value, f"database header: {key} {fields.get(key)!r}, "
                                        f"expected {value!r}")
    check(fields["layers"].shape == (2, 6) and fields["layers"][1, 2] == 4.62,
          f"database header: velocity rows {fields['layers']}")


def read_fsp(path):
    with open(path, newline="") as f:
        text = f.read()
    check("\r" not in text, f"{path}: CR in the line ends")
    lines = text.split("\n")
    check(lines[-1] == "", f"{path}: the last line has no line end")
    lines = lines[:-1]
    header = [l for l in lines if l.startswith("%")]
    data = [l for l in lines if not l.startswith("%")]
    check(lines[:len(header)] == header, f"{path}: header lines among the data")
    fsp = {"path": path, "comments": header, "pairs": {}, "layout": parse_fsp_header(header, path)}
    for line in header:
        # "% Size : LEN = 86 km  WID = 44 km": pairs under the line's label,
        # since LEN is both the plane's length and the windows'.
        label = line[1:].split(":")[0].strip() if ":" in line else ""
        for name, value in re.findall(r"(\w+) = (\S+)", line):
            fsp["pairs"][f"{label}.{name}" if label else name] = float(value)
    columns = next((l for l in header if l.startswith("% LAT LON")), None)
    check(columns is not None, f"{path}: no column line")
    fsp["columns"] = columns[1:].split() if columns else []
    fsp["rows"] = np.array([[float(v) for v in l.split()] for l in data])
    return fsp


# ---------------------------------------------------------------- references

def profile(ds, values_key, depths_key):
    """The description's property by depth (a layer holds down to its
    to_depth_km, the first also above), or None when not given."""
    if values_key not in ds.attrs:
        return None
    values = np.atleast_1d(ds.attrs[values_key]).astype(float)
    depths = np.atleast_1d(ds.attrs.get(depths_key, [math.inf])).astype(float)

    def at(depth_km):
        for to_depth, value in zip(depths, values):
            if depth_km <= to_depth:
                return value
        return math.nan

    return at





def rock(ref, depth_km):
    """Shear speed (km/s) and density (g/cm3) for readers that take the
    rigidity as their product: the description's, and the one it lacks
    derived from its rigidity, mu = rho vs^2; None where it gives neither."""
    vs = ref["vs"](depth_km) if ref["vs"] else None
    den = ref["den"](depth_km) if ref["den"] else None
    mu = ref["mu"](depth_km)
    if vs is not None and den is None:
        den = mu / (vs * vs * 1e9)
    elif den is not None and vs is None:
        vs = math.sqrt(mu / (den * 1e9))
    return vs, den


def horizontal(strike, dip, along_km, down_dip_km):
    """East and north (km) of an offset in the plane: along strike, and down
    dip, which lies to the right of the strike (Aki and Richards)."""
    s, r = math.radians(strike), math.radians(strike + 90.0)
    right = down_dip_km * math.cos(math.radians(dip))
    return (along_km * math.sin(s) + right * math.sin(r),
            along_km * math.cos(s) + right * math.cos(r))


def place(lat, lon, east_km, north_km):
    azimuth = math.degrees(math.atan2(east_km, north_km))
    return vincenty_direct(lat, lon, azimuth, 1000.0 * math.hypot(east_km, north_km))


# ---------------------------------------------------------------- checks

def expected_series(by_window, first, padded):
    """A point's series as the definition has it: from its first window with
    slip (in either component) to this component's last, and with a 0 at
    each end when padded for readers that interpolate between samples."""
    nonzero = np.flatnonzero(by_window)
    if first is None or len(nonzero) == 0:
        return np.zeros(0)
    series = by_window[first:nonzero[-1] + 1]
    return np.concatenate([[0.0], series, [0.0]]) if padded else series


def check_srf(srf, ref, one_component, padded=False, plane=None):
    name = srf["path"]
    points = srf["points"]
    pl = srf["plane"] or plane
    nw, nl = ref["shape"]
    dx, dz, dip_ref = ref["dx"], ref["dz"], ref["dip"]
    check((pl["ndip"], pl["nstk"]) == (nw, nl),
          f"{name}: NDIP NSTK {pl['ndip']} {pl['nstk']}, the grid is {nw} x {nl}")
    check(len(points) == nw * nl, f"{name}: {len(points)} points, expected {nw * nl}")
    check(close(pl["len"], pl["nstk"] * dx, 1e-12), f"{name}: LEN {pl['len']} is not NSTK x {dx}")
    check(close(pl["wid"], pl["ndip"] * dz, 1e-12), f"{name}: WID {pl['wid']} is not NDIP x {dz}")
    check((pl["stk"], pl["dip"]) == (ref["strike"], dip_ref), f"{name}: STK DIP")
    # The hypocentre inside the plane, on its subfault's centre.
    check(-pl["len"] / 2 <= pl["shyp"] <= pl["len"] / 2, f"{name}: SHYP {pl['shyp']} off the plane")
    check(0 <= pl["dhyp"] <= pl["wid"], f"{name}: DHYP {pl['dhyp']} off the plane")
    hl = (pl["shyp"] + pl["len"] / 2) / dx + 0.5
    hw = pl["dhyp"] / dz + 0.5
    check((hw, hl) == ref["hypocentre"], f"{name}: SHYP DHYP place the hypocentre at W{hw} L{hl}")
    sin_dip = math.sin(math.radians(pl["dip"]))
    # The top edge lies half a row above row W1's centres.
    check(close(pl["dtop"], points[0]["dep"] - dz / 2 * sin_dip, 0, 1e-9),
          f"{name}: DTOP {pl['dtop']} is not half a row above W1")
    hyp = points[(ref["hypocentre"][0] - 1) * nl + ref["hypocentre"][1] - 1]
    check(close(hyp["dep"], pl["dtop"] + pl["dhyp"] * sin_dip, 0, 1e-9),
          f"{name}: DTOP + DHYP sin(DIP) is not the hypocentre's depth")
    # The top centre: -SHYP along strike and DHYP up dip from the hypocentre.
    east, north = horizontal(pl["stk"], pl["dip"], -pl["shyp"], -pl["dhyp"])
    lat, lon = place(ref["hyp_lat"], ref["hyp_lon"], east, north)
    check(close(pl["elat"], lat, 0, 1e-9) and close(pl["elon"], lon, 0, 1e-9),
          f"{name}: ELAT ELON {pl['elat']} {pl['elon']}, the top centre is {lat} {lon}")

    area_cm2 = dx * dz * 1e6 * CM2_PER_M2
    moment = 0.0
    worst = 0.0
    for k, p in enumerate(points):
        w, l = divmod(k, nl)
        at = f"{name}: point {k + 1} (W{w + 1} L{l + 1})"
        # Positions are the NetCDF export's to the last bit.
        if not check((p["lon"], p["lat"], p["dep"]) ==
                     (ref["lon"][w, l], ref["lat"][w, l], ref["depth"][w, l]),
                     f"{at}: LON LAT DEP differ from the NetCDF export's"):
            continue
        check((p["stk"], p["dip"]) == (pl["stk"], pl["dip"]), f"{at}: STK DIP")
        check(close(p["area"], area_cm2, 1e-12), f"{at}: AREA {p['area']} cm2, "
                                                 f"length x width is {area_cm2}")
        # TINIT: the rupture time, the time of the first window with slip;
        # padded, one sample earlier. A point that never slips has none and
        # gets the start.
        u35, u125 = ref["u35"][:, w, l], ref["u125"][:, w, l]
        slipping = np.flatnonzero((u35 != 0) | (u125 != 0))
        first = int(slipping[0]) if len(slipping) else None
        tinit = 0.0 if first is None else ref["time"][first] - (ref["dt"] if padded else 0.0)
        check(p["dt"] == ref["dt"] and close(p["tinit"], tinit, 1e-15),
              f"{at}: TINIT DT {p['tinit']} {p['dt']}, expected {tinit} {ref['dt']}")
        if srf["version"] == "2.0":
            vs, den = rock(ref, p["dep"])
            for key, value, scale in (("vs", vs, CM_S_PER_KM_S), ("den", den, 1.0)):
                expected = -1.0 if value is None else value * scale
                check(close(p[key], expected, 1e-15), f"{at}: {key.upper()} {p[key]}, expected "
                                                      f"{expected}")
        check(p["slip"][2] == 0 and p["nt"][2] == 0, f"{at}: u3 is not empty")
        for c in range(2):
            nt, slip, sr = p["nt"][c], p["slip"][c], p["sr"][c]
            if nt == 0:
                check(slip == 0, f"{at}: SLIP{c + 1} {slip} without a series")
                continue
            check(np.any(sr != 0), f"{at}: SR{c + 1} all zero, NT{c + 1} {nt}")
            # Sum of SR * DT = SLIP, to rounding of the sum's terms.
            total = float(np.sum(sr) * p["dt"])
            scale = float(np.sum(np.abs(sr)) * p["dt"])
            check(abs(total - slip) <= 1e-12 * scale,
                  f"{at}: sum of SR{c + 1} x DT is {total}, SLIP{c + 1} {slip}")
        # The windows' slips, read back in metres.
        scale = max(np.max(np.abs(u35)), np.max(np.abs(u125)), 1e-300)
        if one_component:
            check(p["rake"] == ref["final_rake"][w, l],
                  f"{at}: RAKE {p['rake']}, the final rake is {ref['final_rake'][w, l]}")
            check(p["slip"][0] == CM_PER_M * ref["final_slip"][w, l],
                  f"{at}: SLIP1 {p['slip'][0]}, the final slip is {ref['final_slip'][w, l]} m")
            theta = math.radians(p["rake"] - 35.0)
            components = [u35 * math.cos(theta) + u125 * math.sin(theta), np.zeros_like(u35)]
        else:
            check(p["rake"] == 35.0, f"{at}: RAKE {p['rake']}, expected 35")
            components = [u35, u125]
        err = 0.0
        for c in range(2):
            want = expected_series(components[c], first, padded)
            got = p["sr"][c] * p["dt"] / CM_PER_M
            if check(len(got) == len(want),
                     f"{at}: NT{c + 1} {len(got)}, the windows give {len(want)}"):
                err = max(err, float(np.max(np.abs(got - want), initial=0.0)) / scale)
        check(err <= 1e-12, f"{at}: the series are not the windows' slips "
                            f"{'along RAKE' if one_component else 'along 35 and 125'}")
        worst = max(worst, err)
        moment += (ref["mu"](p["dep"]) * p["area"] / CM2_PER_M2 *
                   math.hypot(p["slip"][0], p["slip"][1]) / CM_PER_M)
    for label, value in ref["final_slip_moments"]:
        check(close(moment, value, 1e-6),
              f"{name}: moment from the file {moment:.10e} N m, {label} {value:.10e}")
    return moment, worst


def check_strict_srf(strict, one):
    """The layout instaseis needs (it unpacks 8 values from a point's first
    line and reads u2 along RAKE), holding what the one-component file
    holds, VS and DEN aside."""
    name = strict["path"]
    check(strict["version"] == "1.0", f"{name}: version {strict['version']}, expected 1.0")
    check(strict["plane"] is None, f"{name}: has a PLANE block")
    if not check(len(strict["points"]) == len(one["points"]),
                 f"{name}: {len(strict['points'])} points, {one['path']} has "
                 f"{len(one['points'])}"):
        return
    for k, (s, o) in enumerate(zip(strict["points"], one["points"])):
        same = all(s[key] == o[key] for key in ("lon", "lat", "dep", "stk", "dip", "area",
                                                 "tinit", "dt", "rake", "slip", "nt"))
        same = same and all(np.array_equal(a, b) for a, b in zip(s["sr"], o["sr"]))
        if not check(same, f"{name}: point {k + 1} differs from {one['path']}'s"):
            break
        if not check(s["nt"][1] == 0 and s["slip"][1] == 0 and s["slip"][0] >= 0,
                     f"{name}: point {k + 1} is not one component of non-negative slip"):
            break


def check_fsp(fsp, ref, srf, tables):
    name = fsp["path"]
    pairs = fsp["pairs"]
    nw, nl = ref["shape"]
    pl = srf["plane"]
    windows = ref["windows"]
    expected_columns = ["LAT", "LON", "X==EW", "Y==NS", "Z", "SLIP", "RAKE", "TRUP", "RISE"] + [
        f"{kind}{n}" for n in range(1, windows + 1) for kind in ("TW", "rkTW")]
    check(fsp["columns"] == expected_columns, f"{name}: columns {fsp['columns'][:9]}...")
    variants = " ".join(l for l in fsp["comments"] if "ariant" in l)
    check(all(v in variants for v in ("centres", "Hypz", "rkTW")),
          f"{name}: no comment naming the variants written: {variants!r}")
    need = ["Loc.LAT", "Loc.LON", "Loc.DEP", "Size.LEN", "Size.WID", "Size.Mw", "Size.Mo",
            "Mech.STRK", "Mech.DIP", "Mech.RAKE", "Mech.Htop", "Rupt.HypX", "Rupt.Hypz",
            "Rupt.avTr", "Rupt.avVr", "Invs.Nx", "Invs.Nz", "Invs.Fmin", "Invs.Fmax", "Invs.Dx",
            "Invs.Dz", "Invs.Ntw", "Invs.Nsg", "Invs.LEN", "Invs.SHF", "Nsbfs"]
    missing = [k for k in need if k not in pairs]
    if not check(not missing, f"{name}: header lacks {missing}"):
        return
    g = {k: pairs[k] for k in need}
    check((g["Invs.Nx"], g["Invs.Nz"]) == (nl, nw), f"{name}: Nx Nz {g['Invs.Nx']} {g['Invs.Nz']}")
    check((g["Invs.Dx"], g["Invs.Dz"]) == (ref["dx"], ref["dz"]), f"{name}: Dx Dz")
    check(close(g["Size.LEN"], g["Invs.Nx"] * g["Invs.Dx"], 1e-12), f"{name}: LEN is not Nx Dx")
    check(close(g["Size.WID"], g["Invs.Nz"] * g["Invs.Dz"], 1e-12), f"{name}: WID is not Nz Dz")
    check((g["Size.LEN"], g["Size.WID"]) == (pl["len"], pl["wid"]), f"{name}: LEN WID and SRF's")
    check(g["Nsbfs"] == nw * nl == len(fsp["rows"]),
          f"{name}: Nsbfs {g['Nsbfs']}, {len(fsp['rows'])} data lines, grid {nw * nl}")
    check((g["Invs.Ntw"], g["Invs.Nsg"]) == (windows, 1), f"{name}: Ntw Nsg")
    check(g["Invs.SHF"] == ref["dt"] == srf["points"][0]["dt"],
          f"{name}: SHF {g['Invs.SHF']}, the sample interval {ref['dt']}, SRF's DT")
    for key in ("Rupt.avTr", "Rupt.avVr", "Invs.Fmin", "Invs.Fmax", "Invs.LEN"):
        check(g[key] == UNKNOWN, f"{name}: {key} {g[key]}, the rate file does not say")
    check((g["Mech.STRK"], g["Mech.DIP"], g["Mech.Htop"]) == (pl["stk"], pl["dip"], pl["dtop"]),
          f"{name}: STRK DIP Htop differ from SRF's STK DIP DTOP")
    check(0 <= g["Rupt.HypX"] <= g["Size.LEN"] and 0 <= g["Rupt.Hypz"] <= g["Size.WID"],
          f"{name}: the hypocentre HypX {g['Rupt.HypX']} Hypz {g['Rupt.Hypz']} is off the plane")
    check(close(g["Rupt.HypX"], pl["shyp"] + pl["len"] / 2, 0, 1e-12) and
          g["Rupt.Hypz"] == pl["dhyp"], f"{name}: HypX Hypz differ from SRF's SHYP DHYP")
    check((g["Loc.LAT"], g["Loc.LON"]) == (ref["hyp_lat"], ref["hyp_lon"]),
          f"{name}: LAT LON of the hypocentre")

    rows = fsp["rows"]
    if not check(rows.shape == (nw * nl, len(expected_columns)),
                 f"{name}: data {rows.shape}, expected {(nw * nl, len(expected_columns))}"):
        return
    grid = rows.reshape(nw, nl, -1)
    lat, lon, x, y, z, slip, rake, trup, rise = (grid[:, :, i] for i in range(9))
    tw, rktw = grid[:, :, 9::2], grid[:, :, 10::2]
    # TRUP: the time of a subfault's first window with slip, as SRF's
    # TINIT; TRUP + RISE that of its last; 0 and 0 where it never slips.
    moving = (ref["u35"] != 0) | (ref["u125"] != 0)
    any_slip = moving.any(axis=0)
    first = np.argmax(moving, axis=0)
    last = ref["windows"] - 1 - np.argmax(moving[::-1], axis=0)
    check(np.array_equal(trup, np.where(any_slip, ref["time"][first], 0.0)),
          f"{name}: TRUP is not each subfault's first window with slip")
    check(np.allclose(trup + rise, np.where(any_slip, ref["time"][last], 0.0), rtol=1e-15, atol=0),
          f"{name}: TRUP + RISE is not each subfault's last window with slip")
    # The header in the database's layout, field by field.
    layout = fsp["layout"]
    if check(layout is not None, f"{name}: the header is not in the database's layout"):
        check(layout["EventTAG.tag"] == ref["stem"] and layout["Event.name"] == ref["stem"] and
              layout["Event.date"] == "999",
              f"{name}: Event {layout['Event.name']} {layout['Event.date']}, EventTAG "
              f"{layout['EventTAG.tag']}: the rate file's stem and 999 expected")
        for key, pair in (("Invs.Nx", "Invs.Nx"), ("Size.Mo", "Size.Mo"), ("Rupt.avTr", "Rupt.avTr"),
                          ("Invs.Fmax", "Invs.Fmax"), ("Loc.DEP", "Loc.DEP")):
            check(float(layout[key]) == pairs[pair], f"{name}: {key} {layout[key]} read in the "
                                                     f"database's layout, {pairs[pair]} by pairs")
        # The description's layers, top down: S-VEL and DENS at each
        # layer's middle, 999 where not known; P-VEL, QP, QS unknown.
        layers = layout["layers"]
        tops = layers[:, 0]
        check(tops[0] == 0 and np.all(np.diff(tops) > 0), f"{name}: layer tops {tops}")
        for i, top in enumerate(tops):
            bottom = tops[i + 1] if i + 1 < len(tops) else ref["deepest_layer_km"]
            vs, den = rock(ref, (top + bottom) / 2)
            want = [top, UNKNOWN, UNKNOWN if vs is None else vs, UNKNOWN if den is None else den,
                    UNKNOWN, UNKNOWN]
            check(np.allclose(layers[i], want, rtol=1e-15, atol=0),
                  f"{name}: velocity layer {i + 1} {layers[i]}, expected {want}")
    check(np.array_equal(lat, ref["lat"]) and np.array_equal(lon, ref["lon"]) and
          np.array_equal(z, ref["depth"]), f"{name}: LAT LON Z differ from the NetCDF export's")
    hw, hl = ref["hypocentre"]
    check(x[hw - 1, hl - 1] == 0 and y[hw - 1, hl - 1] == 0, f"{name}: X Y not 0 at the hypocentre")
    check(g["Loc.DEP"] == z[hw - 1, hl - 1], f"{name}: DEP is not the hypocentre's Z")
    # X and Y east and north: a geodesic from the hypocentre that far and in
    # that direction ends at LAT LON.
    worst = 0.0
    for w in range(nw):
        for l in range(nl):
            plat, plon = place(g["Loc.LAT"], g["Loc.LON"], x[w, l], y[w, l])
            worst = max(worst, abs(plat - lat[w, l]), abs(plon - lon[w, l]))
    check(worst <= 1e-9, f"{name}: X Y lead {worst} deg away from LAT LON")
    # X and Y from the plane's geometry: columns along strike, rows down dip.
    for w in range(nw):
        for l in range(nl):
            e, n = horizontal(g["Mech.STRK"], g["Mech.DIP"], (l + 1 - hl) * g["Invs.Dx"],
                              (w + 1 - hw) * g["Invs.Dz"])
            if not check(abs(e - x[w, l]) <= 1e-9 and abs(n - y[w, l]) <= 1e-9,
                         f"{name}: W{w + 1} L{l + 1}: X Y {x[w, l]} {y[w, l]}, the plane puts "
                         f"it at {e} {n}"):
                break
    check(np.array_equal(slip, ref["final_slip"]) and np.array_equal(rake, ref["final_rake"]),
          f"{name}: SLIP RAKE differ from the NetCDF export's final slip and rake")
    check(np.array_equal(np.moveaxis(tw, 2, 0), ref["slip"]) and
          np.array_equal(np.moveaxis(rktw, 2, 0), ref["rake"]),
          f"{name}: TW rkTW differ from the NetCDF export's slip and rake")
    # Mo: every window's moment; Mw from it; RAKE: the direction of the
    # moment-weighted final slip vectors.
    mu = np.array([[ref["mu"](d) for d in row] for row in z])
    area_m2 = g["Invs.Dx"] * g["Invs.Dz"] * 1e6
    mo = float(np.sum(mu[:, :, None] * area_m2 * tw))
    check(close(g["Size.Mo"], mo, 1e-12), f"{name}: Mo {g['Size.Mo']}, the windows' {mo}")
    check(close(g["Size.Mw"], 2 / 3 * (math.log10(mo) - 9.1), 1e-12), f"{name}: Mw {g['Size.Mw']}")
    weights = mu * area_m2 * slip
    mean = math.degrees(math.atan2(np.sum(weights * np.sin(np.radians(rake))),
                                   np.sum(weights * np.cos(np.radians(rake)))))
    check(abs((g["Mech.RAKE"] - mean + 180) % 360 - 180) <= 1e-9,
          f"{name}: RAKE {g['Mech.RAKE']}, the moment-weighted mean is {mean}")
    # Round trip: the tables to their five decimals.
    # (rkTW is the direction of the slip, which the tables fold forward: it
    # is checked against the NetCDF export above.)
    for label, values, text in (("TW", np.moveaxis(tw, 2, 0), tables["slip"]),):
        if not check(values.shape == text.shape,
                     f"{name}: {label} {values.shape}, the tables {text.shape}"):
            continue
        differ = first_table_mismatch(values, text)
        if differ:
            count, (n, w, l) = differ
            check(False, f"{name}: {count} {label} differ from the tables, first window "
                         f"{n + 1} W{w + 1} L{l + 1}: {values[n, w, l]!r} vs {text[n, w, l]}")
    return mo


def reference(ds):
    """What the NetCDF export says of the model and its description."""
    a = ds.attrs
    nw, nl = ds.sizes["w"], ds.sizes["l"]
    mu = profile(ds, "rigidity_pa", "rigidity_to_depth_km")
    ref = dict(shape=(nw, nl), windows=ds.sizes["window"], dx=float(a["subfault_length_km"]),
               dz=float(a["subfault_width_km"]), strike=float(a["strike_deg"]),
               dip=float(a["dip_deg"]), dt=float(a["sample_interval_s"]),
               hypocentre=(int(a["hypocentre_w"]), int(a["hypocentre_l"])),
               hyp_lat=float(a["hypocentre_latitude_deg"]),
               hyp_lon=float(a["hypocentre_longitude_deg"]), mu=mu,
               vs=profile(ds, "vs_km_s", "vs_to_depth_km"),
               den=profile(ds, "density_g_cm3", "density_to_depth_km"))
    for key in ("lat", "lon", "depth", "time", "u35", "u125", "slip", "rake", "final_slip",
                "final_rake"):
        ref[key] = ds[{"lat": "latitude", "lon": "longitude"}.get(key, key)].values
    depth = ref["depth"]
    area = ref["dx"] * ref["dz"] * 1e6
    from_netcdf = sum(mu(depth[w, l]) * area * ref["final_slip"][w, l]
                      for w in range(nw) for l in range(nl))
    ref["final_slip_moments"] = [("the NetCDF export's final slip gives", from_netcdf)]
    # The deepest layer of the description's tables, where it has any.
    bottoms = [float(v) for key in ("rigidity_to_depth_km", "vs_to_depth_km",
                                    "density_to_depth_km")
               for v in np.atleast_1d(a.get(key, []))]
    ref["deepest_layer_km"] = max(bottoms, default=0.0)
    return ref


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--srf", required=True, help="SRF, two components as read")
    parser.add_argument("--srf-one", required=True, help="SRF, one component per point")
    parser.add_argument("--fsp", required=True)
    parser.add_argument("--netcdf", required=True, help="NetCDF export with a fault description")
    parser.add_argument("--tables", required=True, help="read-rateA5a's output")
    parser.add_argument("--rate-file", required=True,
                        help="the rate file exported, whose stem tags the FSP event")
    parser.add_argument("--srf-strict", help="SRF, one component, version 1.0, no PLANE block")
    parser.add_argument("--srf-padded", help="SRF for SeisSol's rconv: two components, no PLANE "
                                             "block, each series padded with a 0 at both ends")
    parser.add_argument("--srf-one-line", help="SRF for SeisSol's FaultPlane: one component, "
                                               "the PLANE segment on one line")
    parser.add_argument("--summary-text", help="rate-inspect summary --fault of the same model")
    args = parser.parse_args()

    check_database_layout()
    ref = reference(xr.open_dataset(args.netcdf))
    ref["stem"] = os.path.splitext(os.path.basename(args.rate_file))[0]
    if args.summary_text:
        with open(args.summary_text) as f:
            found = re.search(r"^moment of the final slip (\S+) N m", f.read(), re.MULTILINE)
        if check(found is not None, f"{args.summary_text}: no moment of the final slip"):
            ref["final_slip_moments"].append(("summary's is", float(found.group(1))))
    tables = read_tables(args.tables)
    results = []
    try:
        two = read_srf(args.srf)
        one = read_srf(args.srf_one)
        strict = read_srf(args.srf_strict) if args.srf_strict else None
        padded = read_srf(args.srf_padded) if args.srf_padded else None
        one_line = read_srf(args.srf_one_line) if args.srf_one_line else None
        fsp = read_fsp(args.fsp)
    except (ValueError, StopIteration) as e:
        check(False, str(e))
    else:
        check(two["version"] == one["version"] == "2.0", "the SRF files are not version 2.0")
        check(two["plane"] is not None and one["plane"] is not None,
              "the SRF files lack their PLANE block")
        if strict is not None:
            check_strict_srf(strict, one)
        check(two["plane"] == one["plane"], "the two SRF files' PLANE blocks differ")
        results.append(check_srf(two, ref, one_component=False))
        results.append(check_srf(one, ref, one_component=True))
        if padded is not None:
            check(padded["version"] == "2.0" and padded["plane"] is None,
                  f"{padded['path']}: version {padded['version']}, PLANE {padded['plane']}")
            check_srf(padded, ref, one_component=False, padded=True, plane=two["plane"])
        if one_line is not None:
            check(one_line["plane"] == one["plane"] and one_line.get("plane_lines") == 1,
                  f"{one_line['path']}: the PLANE segment is not {one['path']}'s on one line")
            check_srf(one_line, ref, one_component=True)
        mo = check_fsp(fsp, ref, two, tables)
        # The two files' final slips agree with FSP's SLIP.
        for a, b in zip(two["points"], one["points"]):
            if not check(close(math.hypot(a["slip"][0], a["slip"][1]), b["slip"][0], 1e-12, 1e-300),
                         f"point at {a['lat']} {a['lon']}: the SRF files' final slips differ"):
                break

    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    if not failures:
        (m2, e2), (m1, e1) = results
        print(f"ok: {args.srf}, {args.srf_one}, {args.srf_strict or '(no strict SRF)'}, "
              f"{args.fsp}: {len(two['points'])} points; moment "
              f"from the files {m2:.10e} and {m1:.10e} N m, the model's final slip "
              f"{ref['final_slip_moments'][-1][1]:.10e}; Mo {mo:.10e} N m; series off the "
              f"windows by at most {max(e1, e2):.1e} of a point's largest")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
