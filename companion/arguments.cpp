/*
 * Turns rate-inspect's arguments into a Parsed value. Help or version wins if either flag appears
 * before a "--". Otherwise the first argument picks the command, and the rest give at most one
 * file and the options that belong to that command. A "--name=value" argument is split before it
 * is matched, and a "--" ends the options, so later words are taken as the file. Any problem
 * returns a usage_error that holds a message and default options. The help and usage texts are
 * kept here as constants for the caller to print.
 */
#include "arguments.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace rate::inspect {

const char* const usage_text =
    "usage: rate-inspect check [FILE]\n"
    "       rate-inspect snapshots [FILE] [-o FILE.svg]\n"
    "       rate-inspect summary [FILE] [--csv] [--rigidity PA --area M2]\n"
    "       rate-inspect --help | --version\n";

const char* const help_text =
    "rate-inspect: look at a rate file the way read-rateA5a reads it.\n"
    "\n"
    "usage: rate-inspect COMMAND [FILE] [OPTIONS]\n"
    "\n"
    "FILE is the rate file, rateA.dat when not given. It is read exactly as the\n"
    "converter reads it (22 rows W by 43 columns L); window n is built from\n"
    "sample n + 1, slip = sqrt(s35^2 + s125^2) / 2 and rake as in the tables.\n"
    "\n"
    "commands:\n"
    "  check       read FILE; print the grid, the windows, the range of each\n"
    "              component and where the peak slip lies. A file the converter\n"
    "              refuses gets one diagnostic FILE:LINE:COLUMN: with the\n"
    "              converter's reason, the subfault and read step being read,\n"
    "              and the line with a caret under the column.\n"
    "  snapshots   draw one standalone SVG: a panel per window (W1 at the top,\n"
    "              L1 at the left), slip on one viridis scale in metres, rake\n"
    "              arrows where slip exceeds 10% of the peak (rake 0 points to\n"
    "              larger L, 90 towards W1), and a last panel of each\n"
    "              subfault's peak slip.\n"
    "                -o FILE.svg   where to write it (default snapshots.svg,\n"
    "                              - for standard output)\n"
    "  summary     per window: the peak slip and its W and L, the slip-weighted\n"
    "              mean rake (sum of slip * rake / sum of slip), the sum of slip;\n"
    "              then a total row.\n"
    "                --csv           comma-separated instead of aligned text\n"
    "                --rigidity PA   with --area, add each window's seismic\n"
    "                --area M2       moment M0 = rigidity * area * sum of slip\n"
    "                                (area of one subfault, M0 in N m) and\n"
    "                                Mw = (2/3) (log10 M0 - 9.1)\n"
    "\n"
    "  --help      show this text\n"
    "  --version   show the version\n"
    "\n"
    "exit status: 0 success, 1 bad input (the file cannot be read or is\n"
    "refused, the picture cannot be written), 2 bad usage. Messages go to\n"
    "standard error.\n";

namespace {

// Accepts only a whole, finite, strictly positive number. Empty text, trailing characters
// ("3e10x"), a range error, infinity, NaN, zero and negatives all fail, and `value` may still have
// been written.
bool parse_positive(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    // Cleared first because strtod only sets errno on a range error, so "1e-400" (underflow) and
    // "1e400" (overflow) are both refused.
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(value) && value > 0.0;
}

// Builds a fresh Parsed, so any options already read are dropped along with the run.
Parsed usage_error(std::string message) {
    Parsed p;
    p.action = Parsed::Action::usage_error;
    p.error = std::move(message);
    return p;
}

}  // namespace

Parsed parse_arguments(const std::vector<std::string>& args) {
    // --help and --version win wherever they stand, before any other complaint.
    for (const std::string& a : args) {
        // The scan stops at "--", so "rate-inspect check -- --help" takes --help as the file name
        // instead of showing help.
        if (a == "--") break;
        if (a == "--help" || a == "-h") return {Parsed::Action::help, {}, {}};
        if (a == "--version") return {Parsed::Action::version, {}, {}};
    }
    // Only an empty list reaches this point, since a list holding --help or --version has already
    // returned.
    if (args.empty()) return usage_error("no command given");
    Parsed p;
    if (args[0] == "check") {
        p.options.command = Command::check;
    } else if (args[0] == "snapshots") {
        p.options.command = Command::snapshots;
    } else if (args[0] == "summary") {
        p.options.command = Command::summary;
    } else {
        return usage_error("unknown command '" + args[0] + "'");
    }
    // Kept because each option below is accepted only for its own command.
    const Command command = p.options.command;
    bool have_input = false;
    bool options_end = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string arg = args[i];
        // Only "--" options are split, at their first '=': "--output=a=b.svg" gives "--output" and
        // "a=b.svg", while "-o=x" stays whole and is then refused as unknown.
        std::optional<std::string> attached;  // --name=value
        if (!options_end && arg.starts_with("--") && arg.find('=') != std::string::npos) {
            attached = arg.substr(arg.find('=') + 1);
            arg.resize(arg.find('='));
        }
        // Yields the attached text if there is one; otherwise it consumes the next argument and
        // advances i, returning false when nothing follows, as in "snapshots -o".
        auto value = [&](std::string& out) {
            if (attached) {
                out = *attached;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        // A lone "-" is not an option, so it is taken as the file name; after "--", every word is.
        const bool is_option = !options_end && arg.size() > 1 && arg[0] == '-';
        if (!is_option) {
            if (!options_end && arg == "--") {
                options_end = true;
                continue;
            }
            // A second bare word is an error rather than replacing the first file.
            if (have_input) return usage_error("more than one input file: '" + arg + "'");
            p.options.input = arg;
            have_input = true;
            continue;
        }
        if (arg == "--") {
            options_end = true;
        } else if ((arg == "-o" || arg == "--output") && command == Command::snapshots) {
            // An empty name is refused as well, as given by "--output=".
            if (!value(p.options.output) || p.options.output.empty()) {
                return usage_error(arg + " needs a file name");
            }
        } else if (arg == "--csv" && command == Command::summary && !attached) {
            p.options.csv = true;
        } else if ((arg == "--rigidity" || arg == "--area") && command == Command::summary) {
            std::string text;
            double number = 0.0;
            // A repeated option overwrites the earlier one: "--area 1 --area 2" keeps 2.
            if (!value(text) || !parse_positive(text, number)) {
                return usage_error(arg + " needs a positive number");
            }
            (arg == "--rigidity" ? p.options.rigidity : p.options.area) = number;
        } else {
            // Reports args[i] as written, so "--csv=yes" appears whole rather than cut at '='.
            return usage_error("unknown option '" + args[i] + "' for " + args[0]);
        }
    }
    // Checked only after every argument, so the order of the two does not matter; either one alone
    // is an error.
    if (p.options.rigidity.has_value() != p.options.area.has_value()) {
        return usage_error("--rigidity and --area go together");
    }
    return p;
}

}  // namespace rate::inspect
