#pragma once
// The command line of rate-inspect, defined with CLI11: each command's file
// declares its options, their checks and their help once (commands/*.hpp);
// this parses a command line into one command's options and runs it.
//
//     rate-inspect convert [FILE] [-o OUT] [--grid ROWSxCOLUMNS]
//     rate-inspect check [FILE] [--grid ROWSxCOLUMNS] [--strict]
//     rate-inspect summary [FILE] [--grid ROWSxCOLUMNS] [--csv]
//                          [--rigidity PA --area M2 | --fault F.toml]
//     rate-inspect export [FILE] --format csv|netcdf|srf|fsp [-o OUT] [--fault F.toml] ...
//     rate-inspect snapshots | final-slip | moment-rate | map [FILE] [-o OUT] ...
//     rate-inspect report [FILE] [-o OUT.html] [--fault F.toml] [--grid ROWSxCOLUMNS]
//     rate-inspect compare A B [--csv] [--fault F.toml] [--fault-b F.toml] ...
//     rate-inspect --help | --version

#include <string>
#include <variant>
#include <vector>

#include "commands/check.hpp"
#include "commands/compare.hpp"
#include "commands/convert.hpp"
#include "commands/export.hpp"
#include "commands/final_slip.hpp"
#include "commands/map.hpp"
#include "commands/moment_rate.hpp"
#include "commands/report.hpp"
#include "commands/snapshots.hpp"
#include "commands/summary.hpp"

namespace rate::inspect {

// One alternative per command, in the order the help lists them.
using CommandOptions =
    std::variant<ConvertOptions, CheckOptions, SummaryOptions, SnapshotsOptions, FinalSlipOptions,
                 MomentRateOptions, MapOptions, ReportOptions, ExportOptions, CompareOptions>;

struct Parsed {
    enum class Action { run, help, version, usage_error } action = Action::run;
    CommandOptions options;
    // help and version: what goes to standard output; usage_error: the
    // message and the usage line for standard error.
    std::string text;
};

// `args` without the program's name.
Parsed parse_arguments(const std::vector<std::string>& args);

// Runs the command; its exit status.
int run(CommandOptions options);

}  // namespace rate::inspect
