#pragma once
// The rate file read exactly as the converter reads it, and the tables of
// every time window computed exactly as the converter computes them: the
// companion goes through nothing else, so it cannot disagree with the tables.

#include <cstdint>
#include <rate/grid.hpp>
#include <rate/rate_file_load.hpp>
#include <vector>

namespace rate::inspect {

// The slip and rake tables of windows 1 to 47, in that order.
std::vector<WindowTables> compute_windows(const Grid& grid);

}  // namespace rate::inspect
