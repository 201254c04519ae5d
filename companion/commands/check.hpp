#pragma once
// rate-inspect check [FILE...] [--grid ROWSxCOLUMNS] [--strict]
//                    [--input-format rate|fsp|srf|netcdf]: where a file the
// converter refuses is broken, what a file it accepts says that its author
// probably did not mean, and an account of the grid. An FSP, SRF or NetCDF
// file: where its reader stopped and what it expected there, or an account
// of the model it holds.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "commands/common_options.hpp"

namespace rate::inspect {

struct CheckOptions {
    static constexpr const char* name = "check";
    static constexpr const char* description =
        "read FILE: a refused file gets FILE:LINE:COLUMN: and the converter's\n"
        "reason; an accepted one gets a warning for each thing the converter\n"
        "reads silently but was probably not meant, then an account of the grid,\n"
        "the range of each component, and the peak slip of one window and the\n"
        "peak final slip with where they lie. An FSP, SRF or NetCDF file gets\n"
        "FILE:LINE:COLUMN: and what was expected there, or an account of its\n"
        "model: layout, grid, windows, plane, rock, peaks, its header's moment\n"
        "beside the one computed";

    InputOptions input;
    std::vector<std::string> files;  // FILE..., none for the default

    friend bool operator==(const CheckOptions&, const CheckOptions&) = default;
};

void declare(CLI::App& command, CheckOptions& options);
std::optional<std::string> settle(CheckOptions& options, const CLI::App& command);
int run(CheckOptions options);

}  // namespace rate::inspect
