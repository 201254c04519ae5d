#pragma once
// What a command reads, each once: the fault description before anything
// else (a mistake in it is bad usage), then FILE, read into memory in one
// pass (a pipe or standard input as well as a file), in the format its
// content shows (read/model_format.hpp) or --input-format names. A rate file
// goes through the converter's reader once, watched, so that every command
// warns as check does; an FSP, SRF or NetCDF file through its reader. Each
// says why it could not, on standard error, and gives nothing.

#include <optional>
#include <rate/grid.hpp>
#include <rate/whole_file.hpp>
#include <string>
#include <vector>

#include "check/warnings.hpp"
#include "commands/common_options.hpp"
#include "model/fault_description.hpp"
#include "model/kinematic_model.hpp"
#include "read/model_read.hpp"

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

// FILE's bytes; nothing after saying why they cannot be had.
std::optional<WholeFile> read_input_file(const InputOptions& input);
// --input-format, else what the content shows.
ModelFormat input_format(const InputOptions& input, const WholeFile& file);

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
// The same for bytes read already.
std::optional<RateInput> judge_rate_input(WholeFile file, const InputOptions& input,
                                          Warnings about);

// Says the warnings on standard error (not with --quiet); under --strict
// any warning is an error, said so. Whether the command may write.
bool say_warnings(const InputOptions& input, const RateInput& read);
// The same for `count` warnings rendered already.
bool say_warnings(const InputOptions& input, const std::string& rendered, std::size_t count);

// The model of what was read, named after its file, with `fault` lent to it.
KinematicModel model_of(const RateInput& read, const InputOptions& input,
                        const std::optional<FaultDescription>& fault);

// An FSP, SRF or NetCDF file through its reader (NetCDF's in its module):
// the model or where it is broken. Nothing when the NetCDF module cannot
// be loaded, said so.
std::optional<ModelRead> read_exchange_file(const WholeFile& file, ModelFormat format,
                                            const InputOptions& input);

// A model from FILE in any format, for the commands that show or export
// it: a rate file borrows the description whole, another format what it
// does not say itself (the rigidity of a file without a velocity model,
// say); then `needs` must be met by what the model holds.
struct ModelInput {
    KinematicModel model;
    FileFacts facts;
    // A rate file's warnings as check says them, whether or not --quiet
    // kept them from standard error.
    std::string warnings;
    std::size_t warning_count = 0;
};
struct ModelLoad {
    std::optional<ModelInput> input;
    int status = 0;  // the exit status when there is no input
};
ModelLoad read_model_input(InputOptions& input, Needs needs);
// The same with the description --fault names read already (load_fault(),
// whose needs were none), for commands that read several files.
ModelLoad read_model_input(const InputOptions& input, Needs needs,
                           const std::optional<FaultDescription>& description);

}  // namespace rate::inspect
