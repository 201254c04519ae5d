#pragma once
// The FSP export (the finite-source database's text format, SRCMOD): the
// database's header, line by line, then one line per subfault, along strike
// fastest from row W1, as in the SRF export. Lines end in LF. For the
// bundled example:
//
//     % ---------------------------- FINITE-SOURCE RUPTURE MODEL ----------------------------
//     %
//     % Event : rateA   999                       [event] name and date, or the stem, 999
//     % EventTAG: rateA                           [event] tag, or the rate file's stem
//     %
//     % Loc  : LAT = 38.1  LON = 142.86  DEP = ...    hypocentre (deg, deg, km)
//     % Size : LEN = 86 km  WID = 44 km  Mw = ...  Mo = ... Nm
//     % Mech : STRK = 312  DIP = 16  RAKE = ...  Htop = 2.124 km
//     % Rupt : HypX = 21 km  Hypz = 27 km  avTr = 999 s  avVr = 999 km/s
//     % ... inversion-related parameters ...
//     % Invs : Nx = 43  Nz = 22  Fmin = 999 Hz  Fmax = 999 Hz
//     % Invs : Dx = 2 km  Dz = 2 km
//     % Invs : Ntw = 47  Nsg = 1  (# of time-windows,# of fault segments)
//     % Invs : LEN = 999 s  SHF = 1 s  (time-window length and time-shift)
//     % SVF  : 999  (type of slip-velocity function used)
//     %
//     % Data : SGM TELE GPS tril level
//     % Data : 999 999 999 999 999
//     % ... VELOCITY-DENSITY STRUCTURE, No. of layers = N, DEPTH P-VEL S-VEL
//     %     DENS QP QS, units, a row per layer ...
//     % SOURCE MODEL PARAMETERS
//     % Nsbfs = 946 subfaults
//     ... comment lines: the variants written, the columns' units ...
//     % LAT LON X==EW Y==NS Z SLIP RAKE TRUP RISE TW1 rkTW1 ... TW47 rkTW47
//     % ------------------------------------------------------------
//        37.81209594576945  142.83887090275314  -1.860553648743661 ...
//
// Parsers of the format take this layout and no other: every unit after
// its value, 999 included; the bracketed remarks; EventTAG; a Data line
// ending the header; the velocity block. Mw and Mo are the model's (the
// moments of the windows' slips summed); RAKE is the moment-weighted mean
// rake; HypX along strike and Hypz down dip from the top-left corner; SHF
// the window shift, the sample interval. 999 marks what the rate file does
// not say: the rise time, the rupture speed, the data and their frequency
// band, each window's slip-function length and its shape.
//
// The velocity block: a row per layer of the description's profiles merged
// (DEPTH its top), S-VEL and DENS at its middle, the one of the two the
// description lacks derived from its rigidity (rock.hpp); 999 for P-VEL,
// QP, QS and what it does not give.
//
// Per subfault: its centre's latitude, longitude, km east and north of the
// hypocentre and depth (positions.hpp); SLIP and RAKE its final slip and
// rake; TRUP the time of its first window with slip (SRF's TINIT) and
// TRUP + RISE that of its last, both 0 where it never slips; then each
// window's slip (m) and rake (deg) exactly as the tables hold them, so that
// printed to five decimals they are the tables'. Numbers are the shortest
// text that reads back as the same double (export_text.hpp), right-aligned
// in columns as wide as their widest, two blanks apart.

#include <rate/byte_sink.hpp>

#include "model/fault_quantities.hpp"
#include "model/kinematic_model.hpp"
#include "model/outcome.hpp"

namespace rate::inspect {

// `fault` from fault_quantities(), whose needs cover all this reads.
Outcome write_fsp(const KinematicModel& model, const FaultQuantities& fault, ByteSink& sink);

}  // namespace rate::inspect
