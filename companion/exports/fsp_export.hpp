#pragma once
// The FSP export (the finite-source database's text format, SRCMOD): a
// header of `%` lines holding NAME = value pairs, then one line per
// subfault, along strike fastest from row W1, as in the SRF export.
// Lines end in LF. For the bundled example:
//
//     % ---------------------------- FINITE-SOURCE RUPTURE MODEL ----------------------------
//     %
//     % Loc  : LAT = 38.1  LON = 142.86  DEP = ...    hypocentre (deg, deg, km)
//     % Size : LEN = 86 km  WID = 44 km  Mw = ...  Mo = ... Nm
//     % Mech : STRK = 312  DIP = 16  RAKE = ...  Htop = 2.124 km
//     % Rupt : HypX = 21 km  Hypz = 27 km  avTr = 999  avVr = 999
//     % Invs : Nx = 43  Nz = 22  Fmin = 999  Fmax = 999
//     % Invs : Dx = 2 km  Dz = 2 km
//     % Invs : Ntw = 47  Nsg = 1
//     % Invs : LEN = 999 s  SHF = 1 s
//     % SVF  : 999
//     % Nsbfs = 946 subfaults
//     ... comment lines: the variants written, the columns' units ...
//     % LAT LON X==EW Y==NS Z SLIP RAKE TW1 rkTW1 ... TW47 rkTW47
//     % ------------------------------------------------------------
//     37.81209594576945 142.83887090275314 -1.860553648743661 -31.955885164098 ...
//
// Mw and Mo are the model's (the moments of the windows' slips summed);
// RAKE is the moment-weighted mean rake; HypX along strike and Hypz down
// dip from the top-left corner; SHF the window shift, the sample interval.
// 999 marks what the rate file does not say: the rise time, the rupture
// speed, the data's frequency band, each window's slip-function length and
// its shape.
//
// Per subfault: its centre's latitude, longitude, km east and north of the
// hypocentre and depth (positions.hpp); SLIP and RAKE its final slip and
// rake; then each window's slip (m) and rake (deg) exactly as the tables
// hold them, so that printed to five decimals they are the tables'.
// Numbers are the shortest text that reads back as the same double
// (export_text.hpp).

#include <rate/byte_sink.hpp>

#include "model/fault_quantities.hpp"
#include "model/kinematic_model.hpp"
#include "model/outcome.hpp"

namespace rate::inspect {

// `fault` from fault_quantities(), whose needs cover all this reads.
Outcome write_fsp(const KinematicModel& model, const FaultQuantities& fault, ByteSink& sink);

}  // namespace rate::inspect
