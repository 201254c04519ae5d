#pragma once
// A 2 x 3 model and its fault, small enough to follow by hand, for the export
// tests. Window 1 (sample 2) holds one pair of components per subfault:
//
//     W1 L1  s35 2       s125 0   slip 1    rake 35
//     W1 L2  s35 -0.0    s125 6   slip 3    rake 90   (u35 is -0.0)
//     W1 L3  s35 3       s125 4   slip 2.5  rake 88.13010235415598
//     W2 L1  s35 1e-300  s125 0   slip 0 (the square underflows)  rake 35
//     W2 L2  s35 inf     s125 0   slip inf  rake 35
//     W2 L3  s35 NaN     s125 1   slip NaN  rake NaN
//
// Window 2 (sample 3): W2 L3 slips 0.1 along 35 (s35 0.2); nothing else.
// The fault: strike 90, dip 30, 1 km x 2 km subfaults from 1 km down,
// sampled every 0.5 s, rigidity 2e10 Pa down to 2 km (row W1, centre 1.5 km)
// and 3e10 Pa below (W2, 2.5 km), shear speed 3.2 km/s, no density; the
// hypocentre W1 L2 at 10 N, 20 E.
//
// The finite model, on the same fault, has every value finite and one
// component that slips back, then forward:
//
//     window 1   W1 L1  s35 2    s125 0   u (1, 0)      slip 1    rake 35
//                W1 L2  s35 0    s125 6   u (0, 3)      slip 3    rake 90
//                W1 L3  s35 3    s125 4   u (1.5, 2)    slip 2.5  rake 88.13010235415598
//                W2 L1  nothing
//                W2 L2  s35 -2   s125 0   u (-1, 0)     slip 1    rake 35 (the tables'
//                                                       arctangent folds it forward)
//                W2 L3  s35 0    s125 1   u (0, 0.5)    slip 0.5  rake 90
//     window 2   W2 L2  s35 6             u (3, 0)      slip 3    rake 35
//                W2 L3  s35 0.2           u (0.1, 0)    slip 0.1  rake 35
//
// Final slip and rake: W1 L1 1 along 35, W1 L2 3 along 125, W1 L3 2.5 along
// 88.13010235415598, W2 L1 0 along 35, W2 L2 2 along 35 (-1 + 3),
// W2 L3 sqrt(0.26) = 0.5099019513592785 along 113.69006752597979.
// Moments (area 2e6 m2): window 1 4e16 * 6.5 + 6e16 * 1.5 = 3.5e17, window 2
// 6e16 * 3.1 = 1.86e17, M0 5.36e17 (Mw 5.752776526461847); the final slip's
// 4e16 * 6.5 + 6e16 * 2.5099019513592785 = 4.1059411708155674e17.

#include <rate/grid.hpp>
#include <string>
#include <vector>

#include "model/fault_quantities.hpp"
#include "model/kinematic_model.hpp"

namespace rate::testing {

extern const char* const small_fault_toml;

struct SmallModel {
    Grid grid;
    std::vector<WindowTables> tables;  // the converter's, of each window
    inspect::KinematicModel model;     // the grid's, with the fault lent to it
    inspect::FaultQuantities fault;
};

SmallModel small_model();
SmallModel finite_small_model();
// The example's 22 x 43 grid, zero everywhere, on examples/fault.toml's
// fault: exports of a few hundred kB, handed over in several pieces.
SmallModel zero_example_model();

// The lines of an export's text, each without its LF.
std::vector<std::string> lines_of(const std::string& text);

}  // namespace rate::testing
