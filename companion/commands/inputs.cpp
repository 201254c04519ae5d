#include "commands/inputs.hpp"

#include <rate/rate_file_load.hpp>
#include <rate/whole_file.hpp>
#include <utility>

#include "check/check.hpp"
#include "commands/delivery.hpp"
#include "model/text_format.hpp"
#include "read/rate_file_model.hpp"

namespace rate::inspect {

FaultLoad load_fault(InputOptions& input, Needs needs) {
    if (!input.fault) return {};
    ParsedFault parsed = load_fault_description(*input.fault);
    std::optional<FaultError> error = parsed.error;
    if (!error) error = require(*parsed.description, needs);
    if (!error) error = settle_grid(*parsed.description, input.grid_given, input.grid);
    if (error) {
        report(error->message);
        return {std::nullopt, true};
    }
    return {std::move(parsed.description), false};
}

std::optional<RateInput> read_rate_input(const InputOptions& input, Warnings about) {
    const GridShape shape = input.grid;
    WholeFile file = read_whole_file(input.file);
    if (!file.ok()) {
        report(describe_failure(input.file.c_str(), LoadResult{file.error, {}}, shape, {}));
        return std::nullopt;
    }
    std::optional<Grid> grid = Grid::allocate(shape);
    if (!grid) {
        const double bytes = 8.0 * 2.0 *
                             (static_cast<double>(series_elements(shape)) +
                              static_cast<double>(record_elements(shape)));
        report(format("rate-inspect: cannot hold a grid of %d x %d (%.3g GB) in memory", shape.nw,
                      shape.nl, bytes / 1e9));
        return std::nullopt;
    }
    const WatchedRead read = read_watching(file.text(), *grid);
    if (!read.result.ok()) {
        report(
            describe_failure(input.file.c_str(), LoadResult{0, read.result}, shape, file.text()));
        return std::nullopt;
    }
    RateInput in{std::move(file), std::move(*grid), {}};
    in.warnings =
        find_warnings(in.file.text(), in.grid, read.record, about == Warnings::about_the_tables);
    return in;
}

bool say_warnings(const InputOptions& input, const RateInput& read) {
    if (!input.quiet) report(render_warnings(input.file, read.file.text(), read.warnings));
    if (!input.strict || read.warnings.empty()) return true;
    report("rate-inspect: " + std::to_string(read.warnings.size()) +
           (read.warnings.size() == 1 ? " warning" : " warnings") +
           ", which --strict counts as errors");
    return false;
}

KinematicModel model_of(const RateInput& read, const InputOptions& input,
                        const std::optional<FaultDescription>& fault) {
    KinematicModel model = rate_file_model(read.grid, input.file);
    if (fault) model.fault = *fault;
    return model;
}

}  // namespace rate::inspect
