#pragma once
// What a command reads, each once: the fault description before anything
// else (a mistake in it is bad usage), then the rate file, into a grid and
// the model. Each says why it could not, on standard error, and gives
// nothing.

#include <optional>
#include <rate/grid.hpp>

#include "commands/common_options.hpp"
#include "model/fault_description.hpp"
#include "model/kinematic_model.hpp"

namespace rate::inspect {

// The description --fault names, checked for `needs` and against the grid;
// without --grid its rows and columns become the grid. No description when
// --fault was not given, or when it was refused, after reporting its first
// mistake.
struct FaultLoad {
    std::optional<FaultDescription> description;
    bool refused = false;
};
FaultLoad load_fault(InputOptions& input, Needs needs);

// The rate file read into a grid of the chosen shape.
std::optional<Grid> load_grid(const InputOptions& input);

// The model of a grid, named after its file, with `fault` lent to it.
KinematicModel model_of(const Grid& grid, const InputOptions& input,
                        const std::optional<FaultDescription>& fault);

}  // namespace rate::inspect
