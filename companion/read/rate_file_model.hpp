#pragma once
// The kinematic model a rate file holds, as the converter reads it: 47
// windows, window n from sample n + 1 of both components, component 1 along
// 35 degrees and component 2 along 125, each half the sample, so that the
// length of the two is the tables' slip; the start at t = 0.
//
//     s35(k) = 2, s125(k) = -4 at W3 L5   ->   window k - 1 of (5, 3):
//                                              u1 = 1, u2 = -2

#include <rate/grid.hpp>
#include <string>
#include <vector>

#include "model/kinematic_model.hpp"

namespace rate::inspect {

inline constexpr double rate_file_rake1_deg = 35.0;

// Throws std::bad_alloc when the model cannot be held.
KinematicModel rate_file_model(const Grid& grid, std::string name);

// The converter's slip and rake tables of windows 1 to 47, in that order,
// for what only they tell: the tables' rake and the values they write.
// Throws std::bad_alloc when they cannot be held.
std::vector<WindowTables> rate_file_tables(const Grid& grid);

}  // namespace rate::inspect
