#pragma once
// What a command reads, each once: the fault description before anything
// else (a mistake in it is bad usage), then the rate file, read into memory
// in one pass (a pipe or standard input as well as a file) and through the
// converter's reader once, watched, so that every command warns as check
// does. Each says why it could not, on standard error, and gives nothing.

#include <optional>
#include <rate/grid.hpp>
#include <rate/whole_file.hpp>
#include <string>
#include <vector>

#include "check/warnings.hpp"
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

// A rate file as the converter reads it, and what check would say of it.
struct RateInput {
    WholeFile file;  // its bytes
    Grid grid;
    std::vector<Warning> warnings;
};

// What the warnings speak of besides the text: the converter's tables (for
// check and convert, whose output they are) or the model's slips.
enum class Warnings { about_the_model, about_the_tables };

// FILE read and judged; nothing after reporting why it cannot be read.
std::optional<RateInput> read_rate_input(const InputOptions& input, Warnings about);

// Says the warnings on standard error (not with --quiet); under --strict
// any warning is an error, said so. Whether the command may write.
bool say_warnings(const InputOptions& input, const RateInput& read);

// The model of what was read, named after its file, with `fault` lent to it.
KinematicModel model_of(const RateInput& read, const InputOptions& input,
                        const std::optional<FaultDescription>& fault);

}  // namespace rate::inspect
