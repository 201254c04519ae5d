#pragma once
// rate-inspect compare A B [--csv] [--fault F.toml] [--fault-b F.toml]
//                      [--grid ROWSxCOLUMNS] [--grid-b ROWSxCOLUMNS]
//                      [--input-format F] [--input-format-b F]
//                      [--moment-rate OUT] [--final-slip OUT]:
// two models of one earthquake, each a rate file, FSP, SRF or NetCDF, side
// by side: M0, Mw, the peak moment rate and its time, the duration, the
// centroid, the mean rake, the peak final slip, and where they share a grid
// how their final slips agree (exports/comparison_table.hpp); with
// --moment-rate and --final-slip also the pictures (figures/compare_figure.hpp),
// each in the format of its OUT's extension. --fault and
// --grid serve B too unless --fault-b and --grid-b say otherwise; the
// formats are each file's own.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "commands/common_options.hpp"
#include "figures/picture_style.hpp"

namespace rate::inspect {

struct CompareOptions {
    static constexpr const char* name = "compare";
    static constexpr const char* description =
        "set two models of one earthquake side by side, each a rate file, FSP,\n"
        "SRF or NetCDF: M0, Mw, the peak moment rate and its time, the\n"
        "duration, the moment-weighted centroid, the mean rake, the peak final\n"
        "slip, and B - A; where the two share a grid, the correlation of their\n"
        "final slips and the largest and rms difference. --moment-rate and\n"
        "--final-slip draw the moment-rate functions overlaid and the final\n"
        "slips side by side (and B - A on a shared grid)";

    InputOptions a;
    InputOptions b;
    bool csv = false;
    std::string moment_rate_output;  // the pictures' OUT, empty when not asked for
    std::string final_slip_output;
    PictureStyle style;  // of both pictures

    friend bool operator==(const CompareOptions&, const CompareOptions&) = default;
};

void declare(CLI::App& command, CompareOptions& options);
std::optional<std::string> settle(CompareOptions& options, const CLI::App& command);
int run(CompareOptions options);

}  // namespace rate::inspect
