#pragma once
// rate-inspect report [FILE] [-o OUT] [--grid ROWSxCOLUMNS] [--fault F.toml]
//                     [--strict | --quiet]:
// one HTML page to share the model (report/report_page.hpp), its drawings
// made by the figures module as the pictures' commands make them.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "commands/common_options.hpp"

namespace rate::inspect {

struct ReportOptions {
    static constexpr const char* name = "report";
    static constexpr const char* description =
        "write one HTML page to share, which needs nothing but itself: the\n"
        "warnings, the rupture window by window (a slider and a play button,\n"
        "the moment-rate curve marking the window shown), the moment-rate\n"
        "function, the final slip and the summary's table";

    InputOptions input;
    // Empty until settled: FILE's stem with .html.
    std::string output;

    friend bool operator==(const ReportOptions&, const ReportOptions&) = default;
};

void declare(CLI::App& command, ReportOptions& options);
std::optional<std::string> settle(ReportOptions& options, const CLI::App& command);
int run(ReportOptions options);

}  // namespace rate::inspect
