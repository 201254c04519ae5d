#pragma once
// What several commands take, declared once: FILE, --grid, --fault, -o, and
// the checks of their values. Each command's file declares the rest.

#include <CLI/CLI.hpp>
#include <optional>
#include <rate/grid.hpp>
#include <string>
#include <vector>

#include "read/model_read.hpp"

namespace rate::inspect {

inline constexpr int exit_bad_input = 1;
inline constexpr int exit_bad_usage = 2;

// The rate file and the grid it is read with.
struct InputOptions {
    std::string file = "rateA.dat";
    GridShape grid = fixed_shape;
    // --grid was given; without it a fault description's rows and columns
    // are the grid.
    bool grid_given = false;
    std::optional<std::string> fault;  // the fault description, F.toml
    bool strict = false;               // a warning fails the run
    bool quiet = false;                // warnings are not shown
    // --input-format: FILE's format, else what its content shows.
    std::optional<ModelFormat> input_format;

    friend bool operator==(const InputOptions&, const InputOptions&) = default;
};

// FILE ("-": standard input), --strict and --quiet.
void declare_file(CLI::App& command, InputOptions& input);
// --input-format, for the commands that take any model file.
void declare_input_format(CLI::App& command, InputOptions& input);
// The same option under another name and help: compare's --input-format-b.
void declare_input_format_as(CLI::App& command, InputOptions& input, const std::string& name,
                             const std::string& help);
// FILE..., several rate files, each read and told of in turn; none given is
// input.file's default. --strict and --quiet.
void declare_files(CLI::App& command, InputOptions& input, std::vector<std::string>& files);
// The files to read: `files`, or input.file when none was given.
std::vector<std::string> files_or_default(const InputOptions& input,
                                          const std::vector<std::string>& files);
// --grid; for a command that takes --fault, the description gives the grid
// too, and the help says so.
void declare_grid(CLI::App& command, InputOptions& input, bool with_fault);
// The same option under another name and help: compare's --grid-b.
void declare_grid_as(CLI::App& command, InputOptions& input, const std::string& name,
                     const std::string& help);
// --fault, with what the command takes from the description.
CLI::Option* declare_fault(CLI::App& command, InputOptions& input, const char* help);
// The same option under another name and help: compare's --fault-b.
CLI::Option* declare_fault_as(CLI::App& command, InputOptions& input, const std::string& name,
                              const std::string& help);
// -o,--output, `output` holding its default (empty for one worked out later).
CLI::Option* declare_output(CLI::App& command, std::string& output, const char* help);

// Checks of option values, each naming what it needs in its refusal.
// A file name, which cannot be empty.
extern const CLI::Validator file_name;
extern const CLI::Validator positive_number;

// "22x43" as rows and columns.
std::string grid_text(GridShape grid);

// Why OUT may not be written: it is FILE or the fault description, by its
// name or another. `by_default`: OUT was not named but worked out.
std::optional<std::string> replaces_input(const InputOptions& input, const std::string& output,
                                          bool by_default);

}  // namespace rate::inspect
