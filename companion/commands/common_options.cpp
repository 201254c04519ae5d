/*
 * Declares the options several commands share and the checks of their values. Each option writes
 * straight into an InputOptions or a string the calling command owns, and its callback holds that
 * by reference, so it must outlive the parse. CLI11 runs a value's checks before its callback, so
 * the callbacks can take the value's form for granted. A command declares FILE before it calls
 * declare_input_format, and it calls replaces_input once OUT is known.
 */
#include "commands/common_options.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "read/model_format.hpp"

namespace rate::inspect {

namespace {

// "22x43": rows W, then columns L, each a whole number from 1 to what an
// index of the grid can hold.
std::optional<GridShape> parse_grid(std::string_view text) {
    // The first x or X splits the text: "22x43x5" gives "43x5" as the columns, which is refused
    // because from_chars stops at its x.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    // A size is digits only, read whole into an int32 and at least 1: "007" is 7, while "+5", "0"
    // and a number past the int32 range are refused.
    auto number = [](std::string_view digits) -> std::optional<std::int32_t> {
        std::int32_t value = 0;
        const char* end = digits.data() + digits.size();
        // from_chars takes a minus sign, which no size may have.
        if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
        const auto [stop, ec] = std::from_chars(digits.data(), end, value);
        if (ec != std::errc{} || stop != end || value < 1) return std::nullopt;
        return value;
    };
    // Text that ends in the x leaves an empty column part, which the digit test refuses.
    const auto rows = number(text.substr(0, x));
    const auto columns = number(text.substr(x + 1));
    if (!rows || !columns) return std::nullopt;
    return GridShape{*rows, *columns};
}

// Accepts by returning an empty string; a refusal quotes the converter's own shape as its example.
const CLI::Validator grid_form(
    [](std::string& text) {
        return parse_grid(text) ? std::string()
                                : "needs ROWSxCOLUMNS, two whole numbers from 1 up such as " +
                                      grid_text(fixed_shape) + ", not '" + text + "'";
    },
    "");

}  // namespace

// Only the empty name is refused; "-" passes, and whether the file exists is not checked here.
const CLI::Validator file_name(
    [](std::string& text) {
        return text.empty() ? std::string("needs a file name") : std::string();
    },
    "");

// CLI11's PositiveNumber, which lets NaN through and names its range in
// three hundred digits when it refuses.
const CLI::Validator positive_number(
    [](std::string& text) {
        // PositiveNumber may change the string it is handed, so it gets a copy, and the message
        // quotes the text as typed.
        std::string checked = text;
        double value = 0.0;
        // After PositiveNumber, the text is cast to double, and isfinite refuses a NaN or an
        // infinity that got through.
        if (!CLI::PositiveNumber(checked).empty() || !CLI::detail::lexical_cast(text, value) ||
            !std::isfinite(value)) {
            return "needs a positive number, not '" + text + "'";
        }
        return std::string();
    },
    "POSITIVE");

// Rows then columns: {22, 43} gives "22x43", which parse_grid reads back.
std::string grid_text(GridShape grid) {
    return std::to_string(grid.nw) + "x" + std::to_string(grid.nl);
}

namespace {

void declare_verdict(CLI::App& command, InputOptions& input) {
    command.add_flag("--strict", input.strict,
                     "exit with 1 when the file gives any warning, before\n"
                     "anything is written");
    command.add_flag("--quiet", input.quiet, "do not show the file's warnings");
}

}  // namespace

// FILE is optional: without it input.file keeps its default, which default_str shows; file_name
// refuses an empty argument.
void declare_file(CLI::App& command, InputOptions& input) {
    command
        .add_option("FILE", input.file,
                    "the rate file, - for standard input; window n is\n"
                    "built from sample n + 1")
        ->type_name("")
        ->default_str(input.file)
        ->check(file_name);
    declare_verdict(command, input);
}

// The vector stays empty when no FILE is given, though the help shows input.file; files_or_default
// supplies that name.
void declare_files(CLI::App& command, InputOptions& input, std::vector<std::string>& files) {
    command
        .add_option("FILE", files,
                    "rate files, each in turn, - for standard input;\n"
                    "window n is built from sample n + 1")
        ->type_name("")
        ->default_str(input.file)
        ->check(file_name);
    declare_verdict(command, input);
}

std::vector<std::string> files_or_default(const InputOptions& input,
                                          const std::vector<std::string>& files) {
    return files.empty() ? std::vector<std::string>{input.file} : files;
}

// get_option throws when no FILE was declared, so declare_file or declare_files must come first; a
// FILE that takes several values gets the plural help.
void declare_input_format(CLI::App& command, InputOptions& input) {
    CLI::Option* file = command.get_option("FILE");
    file->description(file->get_items_expected_max() > 1
                          ? "models, each in turn, - for standard input: rate\n"
                            "files (window n built from sample n + 1), FSP, SRF\n"
                            "or NetCDF"
                          : "the model, - for standard input: a rate file (window n\n"
                            "built from sample n + 1), FSP, SRF or NetCDF");
    declare_input_format_as(command, input, "--input-format",
                            "FILE's format when its content does not show it:\n"
                            "an FSP header starts with %, an SRF with its version\n"
                            "and PLANE or POINTS, a NetCDF file with its magic;\n"
                            "anything else is taken for a rate file");
}

// The check lets only the four names reach the callback; the empty IsMember description leaves the
// list to type_name.
void declare_input_format_as(CLI::App& command, InputOptions& input, const std::string& name,
                             const std::string& help) {
    command
        .add_option_function<std::string>(
            name, [&input](const std::string& text) { input.input_format = format_named(text); },
            help)
        ->type_name("rate|fsp|srf|netcdf")
        ->check(CLI::IsMember({"rate", "fsp", "srf", "netcdf"}).description(""));
}

void declare_grid(CLI::App& command, InputOptions& input, bool with_fault) {
    declare_grid_as(command, input, "--grid",
                    "rows W by columns L of the grid the file was made\nfor; the converter's is " +
                        grid_text(fixed_shape) +
                        (with_fault ? "; with --fault, the\ndescription's rows and columns" : ""));
}

// default_str reads input.grid now, at declaration. grid_given is set only by the callback, so the
// default never counts as given.
void declare_grid_as(CLI::App& command, InputOptions& input, const std::string& name,
                     const std::string& help) {
    command
        .add_option_function<std::string>(
            name,
            [&input](const std::string& text) {
                input.grid = *parse_grid(text);  // the check lets only this form through
                input.grid_given = true;
            },
            help)
        ->type_name("ROWSxCOLUMNS")
        ->default_str(grid_text(input.grid))
        ->check(grid_form);
}

CLI::Option* declare_fault(CLI::App& command, InputOptions& input, const char* help) {
    return declare_fault_as(command, input, "--fault", help);
}

CLI::Option* declare_fault_as(CLI::App& command, InputOptions& input, const std::string& name,
                              const std::string& help) {
    // The check refuses an empty name, so an empty one was not given.
    return command
        .add_option_function<std::string>(
            name, [&input](const std::string& path) { input.fault = path; }, help)
        ->type_name("F.toml")
        ->check(file_name);
}

CLI::Option* declare_output(CLI::App& command, std::string& output, const char* help) {
    CLI::Option* option = command.add_option("-o,--output", output, help)->type_name("OUT");
    if (!output.empty()) option->default_str(output);
    return option->check(file_name);
}

// No OUT, or standard output, never replaces an input. filesystem::equivalent compares the files
// themselves, so a link to FILE counts. With ec it gives false when either file is missing, so an
// OUT not yet on disk passes. FILE is tested before the fault description.
std::optional<std::string> replaces_input(const InputOptions& input, const std::string& output,
                                          bool by_default) {
    if (output.empty() || output == "-") return std::nullopt;
    const auto same = [&](const std::string& path) {
        std::error_code ec;
        return path != "-" && std::filesystem::equivalent(path, output, ec);
    };
    const char* what = same(input.file)                    ? "FILE itself"
                       : input.fault && same(*input.fault) ? "the fault description itself"
                                                           : nullptr;
    if (what == nullptr) return std::nullopt;
    return by_default ? "the default output '" + output + "' is " + what +
                            ", which it would replace; name another with -o"
                      : "--output: '" + output + "' is " + what + ", which it would replace";
}

}  // namespace rate::inspect
