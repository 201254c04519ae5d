#pragma once
// rate-inspect summary [FILE...] [--grid ROWSxCOLUMNS] [--csv]
//                      [--rigidity PA [--area M2] | --fault F.toml]
//                      [--input-format rate|fsp|srf|netcdf]:
// per window the peak slip, the mean rake and the sum of slip, then the
// totals; with the rock and the subfaults' size, the moments. Several files
// each get a heading (a first column with --csv). FILE's own rigidity (an
// FSP's velocity model, an SRF's VS and DEN) serves where neither option
// gives one; an FSP header's Mo and Mw are shown beside the computed ones.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "commands/common_options.hpp"

namespace rate::inspect {

struct SummaryOptions {
    static constexpr const char* name = "summary";
    static constexpr const char* description =
        "per window: the peak slip of that window and its W and L, the mean\n"
        "direction of its slip (its slip vectors summed) and the sum of slip;\n"
        "then the totals and the peak final slip (the length of each\n"
        "subfault's summed components).\n"
        "With --fault also each window's time, moment, moment rate and\n"
        "cumulative moment (rigidity by depth), M0, Mw, the moment of the final\n"
        "slip and the peak moment rate with its time";

    InputOptions input;
    std::vector<std::string> files;  // FILE..., none for the default
    bool csv = false;
    // A one-layer fault, not with --fault; the area may come from FILE.
    std::optional<double> rigidity_pa;
    std::optional<double> area_m2;

    friend bool operator==(const SummaryOptions&, const SummaryOptions&) = default;
};

void declare(CLI::App& command, SummaryOptions& options);
std::optional<std::string> settle(SummaryOptions& options, const CLI::App& command);
int run(SummaryOptions options);

}  // namespace rate::inspect
