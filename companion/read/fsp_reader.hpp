#pragma once
// The finite-source database's text format (FSP, SRCMOD) into a model.
//
// The '%' header gives the plane: Nx columns of Dx km along strike (STRK)
// by Nz rows of Dz km down dip (DIP) from its top edge at Htop km, the
// hypocentre at LAT, LON, HypX km along strike and HypZ (or Hypz) km down
// dip from the top-left corner; Mo and Mw as the authors computed them. Then
// one line per subfault, rows from the top, along strike first, in the
// columns its '% LAT LON ...' line names:
//
//     multi-window   TW1 rkTW1 TW2 rkTW2 ... (or rakeTW): window n's slip (m)
//                    and rake, n * SHF s after the start; Ntw windows
//     single window  SLIP and RAKE spread over RISE s from TRUP s, as the
//                    slip-velocity function the SVF line names (boxcar,
//                    triangle, cosine; others refused), sampled at a tenth
//                    of the shortest rise time (a round number), each
//                    window's slip the function's share of the interval
//     static         SLIP and RAKE alone: one window, no times
//
// Each subfault's component 1 lies along its RAKE, so that a window
// slipping along it has no component 2. The rock comes from the
// velocity-density block, the rigidity rho * Vs^2 of the layer (each from
// its DEPTH down to the next one's), or its 'shear modulus' form; none
// where it gives neither. Where HypX or HypZ is not known (999), the
// hypocentre is the subfault whose coordinates lie nearest to it: X and Y
// in km east and north of it (X==EW Y==NS, or X==NS Y==EW as the columns
// line says) and Z its depth, of the subfault's centre or of its top edge's
// middle as the remarks say ("top-center"); centres where they say nothing.
//
// A file of more than one segment (Nsg) is refused with their count.

#include <string>
#include <string_view>

#include "read/model_read.hpp"

namespace rate::inspect {

ModelRead read_fsp(std::string_view text, std::string name);

}  // namespace rate::inspect
