/*
 * Wires the convert command: the shared FILE and --grid, an -o whose default is rateA-out5.csv,
 * and the tables written through deliver.
 */
#include "commands/convert.hpp"

#include "commands/delivery.hpp"
#include "commands/inputs.hpp"
#include "exports/converter_tables.hpp"

namespace rate::inspect {

void declare(CLI::App& command, ConvertOptions& options) {
    declare_file(command, options.input);
    declare_output(command, options.output, "where to write the tables, - for standard output");
    declare_grid(command, options.input, false);
}

std::optional<std::string> settle(ConvertOptions& options, const CLI::App& command) {
    // Whether -o appeared decides only the wording of a refusal that names OUT.
    const bool named = command.get_option("--output")->count() > 0;
    return replaces_input(options.input, options.output, !named);
}

int run(ConvertOptions options) {
    const std::optional<RateInput> read =
        read_rate_input(options.input, Warnings::about_the_tables);
    // A read that fails, or a false from say_warnings, exits with 1 before OUT is touched.
    if (!read || !say_warnings(options.input, *read)) return exit_bad_input;
    return deliver(options.output,
                   [&](ReplacedFile& out) { return write_converted_tables(read->grid, out); });
}

}  // namespace rate::inspect
