#pragma once
// The Standard Rupture Format (SRF 1.0 and 2.0) into a model. The text is
// free-format, words separated by blanks and line ends; '#' starts a comment
// that runs to the end of its line.
//
//     version         1.0 or 2.0
//     PLANE 1         then ELON ELAT NSTK NDIP LEN WID STK DIP DTOP SHYP DHYP,
//                     on two lines or one: the grid (NSTK columns along
//                     strike, NDIP rows down dip) and the plane; optional
//     POINTS NP       then NP points, along strike fastest from the top row
//                     (several blocks add up): LON LAT DEP STK DIP AREA TINIT
//                     DT, and VS DEN in 2.0; RAKE SLIP1 NT1 SLIP2 NT2 SLIP3
//                     NT3; the NT1 + NT2 + NT3 slip rates (cm/s)
//
// Sample k of a point's series is the slip rate from TINIT + (k - 1) DT, so
// SR(k) * DT the slip of one window, the model's window stamped at that
// time: every point on one time axis of step DT, the first sample of the
// earliest point being window 1. A point whose TINIT falls between the
// axis' stamps shares each sample between the two windows around it, in
// proportion, so that its slip is kept. Component 1 of a subfault lies along
// its point's RAKE, component 2 along RAKE + 90.
//
// The rock comes from VS and DEN (rigidity DEN * VS^2), row by row, where
// every point gives both; none where any gives -1, or in 1.0. Without a
// PLANE block the grid is `grid` (the command line's --grid), the plane
// comes from the points (strike, dip, the sizes from their spacing, the top
// half a width above the first row) and the hypocentre is the first point
// to slip. Tensile slip (u3) and a file of several planes are refused.

#include <rate/grid.hpp>
#include <string>
#include <string_view>

#include "read/model_read.hpp"

namespace rate::inspect {

ModelRead read_srf(std::string_view text, std::string name, GridShape grid_without_plane);

}  // namespace rate::inspect
