#include "commands/check.hpp"

#include "check/check.hpp"
#include "commands/delivery.hpp"
#include "commands/inputs.hpp"

namespace rate::inspect {

void declare(CLI::App& command, CheckOptions& options) {
    declare_file(command, options.input);
    declare_input_format(command, options.input);
    declare_grid(command, options.input, false);
}

std::optional<std::string> settle(CheckOptions& /*options*/, const CLI::App& /*command*/) {
    return std::nullopt;
}

int run(CheckOptions options) {
    std::optional<WholeFile> file = read_input_file(options.input);
    if (!file) return exit_bad_input;
    const ModelFormat format = input_format(options.input, *file);
    if (format != ModelFormat::rate) {
        const std::optional<ModelRead> read = read_exchange_file(*file, format, options.input);
        if (!read) return exit_bad_input;
        if (read->problem) {
            report(describe_read_failure(options.input.file, *read->problem, file->text()));
            return exit_bad_input;
        }
        return deliver_text("-", describe_model(options.input.file, *read->model, read->facts));
    }
    const std::optional<RateInput> read =
        judge_rate_input(std::move(*file), options.input, Warnings::about_the_tables);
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
