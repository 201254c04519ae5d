#pragma once
// What `check` says about a rate file: one diagnostic in the form compilers
// use, so that editors jump to it, for a file the converter refuses,
//
//     bad.dat:3:8: invalid number: incomprehensible list input
//       reading row W 1, column L 1 (subfault 1 of 946), read step 3 of 14: slp35 samples 1 to 10
//           3 |  0 0 0 x1 0 0 0 0 0 0
//             |        ^
//
// and a short account of the grid and its windows for a file it accepts
// (its warnings are warnings.hpp's).

#include <rate/grid.hpp>
#include <rate/rate_file_load.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "model/kinematic_model.hpp"

namespace rate::inspect {

// The diagnostic of a failed load; `text`, the file's bytes, gives the
// offending line and the hints.
std::string describe_failure(const char* path, const LoadResult& load, GridShape shape,
                             std::string_view text);

// `model` is the grid's.
std::string describe_success(std::string_view path, const Grid& grid, const KinematicModel& model);

}  // namespace rate::inspect
