#pragma once
// rate-inspect final-slip [FILE] [-o OUT] [--grid ROWSxCOLUMNS] [--fault F.toml]
//                         [--max M] [--format F]

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "commands/picture_options.hpp"

namespace rate::inspect {

struct FinalSlipOptions {
    static constexpr const char* name = "final-slip";
    static constexpr const char* description =
        "draw the map of the final slip with its rake arrows and, with a fault\n"
        "description's sample interval, contours of the rupture onset (when a\n"
        "subfault first reaches 10% of its final slip)";

    PictureOptions picture{"final-slip.svg"};
    std::optional<double> max_m;  // top of the colour scale

    friend bool operator==(const FinalSlipOptions&, const FinalSlipOptions&) = default;
};

void declare(CLI::App& command, FinalSlipOptions& options);
std::optional<std::string> settle(FinalSlipOptions& options, const CLI::App& command);
int run(FinalSlipOptions options);

}  // namespace rate::inspect
