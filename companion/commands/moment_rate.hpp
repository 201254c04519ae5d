/*
 * Declares the moment-rate command's options and its entry points. Its only field is the shared
 * picture options, whose default output is moment-rate.svg; declare registers them on the command,
 * settle returns an error message or nothing, and run draws with them.
 */
#pragma once
// rate-inspect moment-rate [FILE] [-o OUT] [--grid ROWSxCOLUMNS] [--fault F.toml]
//                          [--format F]

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "commands/picture_options.hpp"

namespace rate::inspect {

struct MomentRateOptions {
    static constexpr const char* name = "moment-rate";
    static constexpr const char* description =
        "draw the moment-rate function against time, with M0, Mw and the peak;\n"
        "it needs --fault with the sizes, the rigidity and the sample interval.\n"
        "Without --fault: the sum of slip in each window";

    PictureOptions picture{"moment-rate.svg"};

    // Defaulted equality compares the picture options, the only field.
    friend bool operator==(const MomentRateOptions&, const MomentRateOptions&) = default;
};

void declare(CLI::App& command, MomentRateOptions& options);
std::optional<std::string> settle(MomentRateOptions& options, const CLI::App& command);
int run(MomentRateOptions options);

}  // namespace rate::inspect
