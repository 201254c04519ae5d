#include "commands/check.hpp"

#include "check/check.hpp"
#include "commands/delivery.hpp"
#include "commands/inputs.hpp"

namespace rate::inspect {

void declare(CLI::App& command, CheckOptions& options) {
    declare_file(command, options.input);
    declare_grid(command, options.input, false);
}

std::optional<std::string> settle(CheckOptions& /*options*/, const CLI::App& /*command*/) {
    return std::nullopt;
}

int run(CheckOptions options) {
    const std::optional<RateInput> read =
        read_rate_input(options.input, Warnings::about_the_tables);
    if (!read) return exit_bad_input;
    // Under --strict the account still follows: check is asked what the
    // file holds.
    const bool clean = say_warnings(options.input, *read);
    const KinematicModel model = model_of(*read, options.input, std::nullopt);
    const int status = deliver_text("-", describe_success(options.input.file, read->grid, model));
    if (status != 0) return status;
    return clean ? 0 : exit_bad_input;
}

}  // namespace rate::inspect
