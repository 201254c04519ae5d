/*
 * Turns the arguments into an exit status. Help and version text goes to standard output, and a
 * usage error is reported with exit_bad_usage. Otherwise the parsed options are run, and running
 * out of memory anywhere becomes a message and exit_bad_input.
 */
#include "commands/whole_run.hpp"

#include <new>

#include "commands/command_line.hpp"
#include "commands/delivery.hpp"

namespace rate::inspect {

int run_command_line(const std::vector<std::string>& args) {
    try {
        Parsed parsed = parse_arguments(args);
        switch (parsed.action) {
            case Parsed::Action::help:
            case Parsed::Action::version:
                return deliver_text("-", parsed.text);
            case Parsed::Action::usage_error:
                report(parsed.text);
                return exit_bad_usage;
            case Parsed::Action::run:
                break;
        }
        return run(std::move(parsed.options));
    } catch (const std::bad_alloc&) {
        report("rate-inspect: out of memory");
        return exit_bad_input;
    }
}

}  // namespace rate::inspect
