#include "commands/inputs.hpp"

#include <rate/rate_file_load.hpp>
#include <rate/whole_file.hpp>
#include <string>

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

std::optional<Grid> load_grid(const InputOptions& input) {
    const GridShape shape = input.grid;
    std::optional<Grid> grid = Grid::allocate(shape);
    if (!grid) {
        const double bytes = 8.0 * 2.0 *
                             (static_cast<double>(series_elements(shape)) +
                              static_cast<double>(record_elements(shape)));
        report(format("rate-inspect: cannot hold a grid of %d x %d (%.3g GB) in memory", shape.nw,
                      shape.nl, bytes / 1e9));
        return std::nullopt;
    }
    const LoadResult loaded = load_rate_file(input.file.c_str(), *grid);
    if (!loaded.ok()) {
        // The file's bytes for the diagnostic's excerpt and hints.
        const std::string text = loaded.open_error == 0 ? read_whole_file(input.file).bytes : "";
        report(describe_failure(input.file.c_str(), loaded, shape, text));
        return std::nullopt;
    }
    return grid;
}

KinematicModel model_of(const Grid& grid, const InputOptions& input,
                        const std::optional<FaultDescription>& fault) {
    KinematicModel model = rate_file_model(grid, input.file);
    if (fault) model.fault = *fault;
    return model;
}

}  // namespace rate::inspect
