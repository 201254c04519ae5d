#pragma once
// The command line of rate-inspect:
//
//     rate-inspect check [FILE]
//     rate-inspect snapshots [FILE] [-o FILE.svg]
//     rate-inspect summary [FILE] [--csv] [--rigidity PA --area M2]
//     rate-inspect --help | --version

#include <optional>
#include <string>
#include <vector>

namespace rate::inspect {

enum class Command { check, snapshots, summary };

struct Options {
    Command command = Command::check;
    std::string input = "rateA.dat";
    std::string output = "snapshots.svg";  // of snapshots; "-" is standard output
    bool csv = false;
    std::optional<double> rigidity;  // Pa; given together with area
    std::optional<double> area;      // m2 of one subfault
};

struct Parsed {
    enum class Action { run, help, version, usage_error } action = Action::run;
    Options options;
    std::string error;  // for usage_error
};

Parsed parse_arguments(const std::vector<std::string>& args);

extern const char* const help_text;
extern const char* const usage_text;

}  // namespace rate::inspect
