/*
 * Reads each named file and gives an account of it on standard output. FSP, SRF and NetCDF files
 * get either where their reader stopped or a description of their model. Rate files are judged
 * with warnings about the tables, the warnings are said, and then the grid and model are
 * described. Each file's status is worked out on its own, and the run returns the worst of them.
 */
#include "commands/check.hpp"

#include <algorithm>

#include "check/check.hpp"
#include "commands/delivery.hpp"
#include "commands/inputs.hpp"

namespace rate::inspect {

void declare(CLI::App& command, CheckOptions& options) {
    declare_files(command, options.input, options.files);
    declare_input_format(command, options.input);
    declare_grid(command, options.input, false);
}

// Check has no rule that ties its options together, so nothing here can refuse a command line.
std::optional<std::string> settle(CheckOptions& /*options*/, const CLI::App& /*command*/) {
    return std::nullopt;
}

namespace {

int check_one(const InputOptions& input) {
    std::optional<WholeFile> file = read_input_file(input);
    if (!file) return exit_bad_input;
    const ModelFormat format = input_format(input, *file);
    if (format != ModelFormat::rate) {
        const std::optional<ModelRead> read = read_exchange_file(*file, format, input);
        if (!read) return exit_bad_input;
        // The file was read but its reader stopped, so the failure is reported with the file's
        // text.
        if (read->problem) {
            report(describe_read_failure(input.file, *read->problem, file->text()));
            return exit_bad_input;
        }
        return deliver_text("-", describe_model(input.file, *read->model, read->facts));
    }
    const std::optional<RateInput> read =
        judge_rate_input(std::move(*file), input, Warnings::about_the_tables);
    if (!read) return exit_bad_input;
    // Under --strict the account still follows: check is asked what the
    // file holds.
    const bool clean = say_warnings(input, *read);
    const KinematicModel model = model_of(*read, input, std::nullopt);
    const int status = deliver_text("-", describe_success(input.file, read->grid, model));
    // A failure to write the account wins over the warnings' verdict.
    if (status != 0) return status;
    return clean ? 0 : exit_bad_input;
}

}  // namespace

// Each file's account begins with its name; the status is the worst.
int run(CheckOptions options) {
    int worst = 0;
    for (const std::string& file : files_or_default(options.input, options.files)) {
        InputOptions one = options.input;
        one.file = file;
        // Taking the maximum makes one refused file fail the run: statuses 0, 1, 0 give 1.
        worst = std::max(worst, check_one(one));
    }
    return worst;
}

}  // namespace rate::inspect
