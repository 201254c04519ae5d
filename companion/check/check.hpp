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
#include "read/model_read.hpp"

namespace rate::inspect {

// The diagnostic of a failed load; `text`, the file's bytes, gives the
// offending line and the hints.
std::string describe_failure(const char* path, const LoadResult& load, GridShape shape,
                             std::string_view text);

// `model` is the grid's.
std::string describe_success(std::string_view path, const Grid& grid, const KinematicModel& model);

// An FSP, SRF or NetCDF file its reader refused, in the same form:
//
//     model.fsp:14:18: expected a number for Dx, a subfault's length (km), got 'two'
//         14 | % Invs : Dx = two km  Dz = 2 km
//            |                ^
std::string describe_read_failure(const std::string& path, const ReadProblem& problem,
                                  std::string_view text);

// The account of a model read from an FSP, SRF or NetCDF file: its layout,
// grid, windows, plane, rock, the range of final slip, the peaks, the moment
// computed beside the one its header states, and the reader's notes.
std::string describe_model(std::string_view path, const KinematicModel& model,
                           const FileFacts& facts);

// The header's Mo and Mw beside `computed_nm`, and whether they differ by
// more than `header_tolerance`: one line, empty when the header states no
// moment.
//
//     header's Mo 3.38e+20 N m, Mw 7.63; the computed M0 is 12.4 % below it
inline constexpr double header_tolerance = 0.10;
std::string moment_against_header(const FileFacts& facts, double computed_nm);

}  // namespace rate::inspect
