#include "commands/check.hpp"

#include <rate/whole_file.hpp>
#include <vector>

#include "check/check.hpp"
#include "check/warnings.hpp"
#include "commands/delivery.hpp"
#include "commands/inputs.hpp"
#include "read/rate_file_model.hpp"

namespace rate::inspect {

void declare(CLI::App& command, CheckOptions& options) {
    declare_file(command, options.input);
    declare_grid(command, options.input, false);
    command.add_flag("--strict", options.strict, "exit with 1 when there is any warning");
}

std::optional<std::string> settle(CheckOptions& /*options*/, const CLI::App& /*command*/) {
    return std::nullopt;
}

int run(CheckOptions options) {
    const std::optional<Grid> grid = load_grid(options.input);
    if (!grid) return exit_bad_input;
    const std::vector<WindowTables> windows = rate_file_tables(*grid);
    const std::string text = read_whole_file(options.input.file).bytes;
    const std::vector<Warning> warnings = find_warnings(text, *grid, windows);
    std::string said = render_warnings(options.input.file, text, warnings);
    if (options.strict && !warnings.empty()) {
        said += "rate-inspect: " + std::to_string(warnings.size()) +
                (warnings.size() == 1 ? " warning" : " warnings") +
                ", which --strict counts as errors\n";
    }
    report(said);
    const KinematicModel model = model_of(*grid, options.input, std::nullopt);
    const int status =
        deliver_text("-", describe_success(options.input.file, *grid, windows, model));
    if (status != 0) return status;
    return options.strict && !warnings.empty() ? exit_bad_input : 0;
}

}  // namespace rate::inspect
