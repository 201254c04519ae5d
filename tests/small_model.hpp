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
// and 3e10 Pa below (W2, 2.5 km); the hypocentre W1 L2 at 10 N, 20 E.

#include <rate/grid.hpp>
#include <vector>

#include "fault_figures.hpp"

namespace rate::testing {

extern const char* const small_fault_toml;

struct SmallModel {
    Grid grid;
    std::vector<WindowTables> windows;
    inspect::FaultFigures fault;
};

SmallModel small_model();

}  // namespace rate::testing
