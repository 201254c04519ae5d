// rate-inspect: converts a rate file for a grid of any shape, checks it,
// draws its pictures, summarises its time windows and exports the model for
// other programs, reading it through the converter's own library. Each
// command is a file of its own in commands/; this only dispatches.

#include <new>
#include <rate/replaced_file.hpp>
#include <string>
#include <vector>

#include "commands/command_line.hpp"
#include "commands/delivery.hpp"

int main(int argc, char** argv) {
    using namespace rate::inspect;
    rate::ignore_file_size_signal();
    try {
        Parsed parsed = parse_arguments(std::vector<std::string>(argv + 1, argv + argc));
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
