/*
 * Turns the program's words into a Parsed: filled Options, or help, version or usage-error text.
 * Cli builds one CLI11 app with seven commands and binds each option to a Cli field or to an
 * Options field, with validators that refuse a malformed value while parsing. parse_arguments
 * first screens the words itself for a missing or unknown command and for an option the command
 * lacks. It then hands CLI11 the words reversed and copies Cli's fields into Options for the one
 * command parsed. Last, it refuses combinations no single option can check: SRF flags with another
 * format, srf or fsp without --fault, a picture format that disagrees with OUT, and OUT being FILE
 * itself.
 */
#include "commands/arguments.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>
#include <string_view>
#include <system_error>

#ifndef RATE_INSPECT_VERSION
#define RATE_INSPECT_VERSION "unknown"
#endif

namespace rate::inspect {

namespace {

// "22x43": rows W, then columns L, each a whole number from 1 to what an
// index of the grid can hold.
std::optional<GridShape> parse_grid(std::string_view text) {
    // The first x or X splits the text, so "22x43" gives "22" and "43"; a second x lands in the
    // columns part, where from_chars stops before it and the stop != end test refuses it.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    // Accepts only a whole string of decimal digits worth at least 1 that fits an int32: "" and
    // "0" are refused, and so is a number too large, through from_chars' out-of-range error.
    auto number = [](std::string_view digits) -> std::optional<std::int32_t> {
        std::int32_t value = 0;
        const char* end = digits.data() + digits.size();
        // from_chars takes a minus sign, which no size may have.
        if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
        const auto [stop, ec] = std::from_chars(digits.data(), end, value);
        // "43a" stops at 'a', so stop differs from end; "0x5" splits into "0" and "5", and "0"
        // fails the value < 1 test.
        if (ec != std::errc{} || stop != end || value < 1) return std::nullopt;
        return value;
    };
    // A missing side gives an empty part: "x43" leaves rows empty, and nothing is returned.
    const auto rows = number(text.substr(0, x));
    const auto columns = number(text.substr(x + 1));
    if (!rows || !columns) return std::nullopt;
    return GridShape{*rows, *columns};
}

// A CLI11 validator accepts with an empty string and refuses with the message it returns; the
// empty description keeps a label out of the help.
const CLI::Validator grid_form(
    [](std::string& text) {
        return parse_grid(text) ? std::string()
                                : "needs ROWSxCOLUMNS, two whole numbers from 1 up such as 22x43, "
                                  "not '" +
                                      text + "'";
    },
    "");

// CLI11's PositiveNumber, which lets NaN through and names its range in
// three hundred digits when it refuses.
const CLI::Validator positive_number(
    [](std::string& text) {
        // The library check gets a copy, so nothing it does to its argument reaches the text CLI11
        // keeps.
        std::string checked = text;
        double value = 0.0;
        // The library test runs first, then the text is read again as a double and refused unless
        // finite, which turns away "nan" and "inf"; either way the short message here replaces the
        // library's.
        if (!CLI::PositiveNumber(checked).empty() || !CLI::detail::lexical_cast(text, value) ||
            !std::isfinite(value)) {
            return "needs a positive number, not '" + text + "'";
        }
        return std::string();
    },
    "POSITIVE");

// Names are matched exactly and by case, so "CSV" or "nc" is refused.
constexpr std::pair<const char*, ExportFormat> export_formats[] = {
    {"csv", ExportFormat::csv},
    {"netcdf", ExportFormat::netcdf},
    {"srf", ExportFormat::srf},
    {"fsp", ExportFormat::fsp},
};

std::optional<ExportFormat> parse_format(std::string_view text) {
    for (const auto& [name, format] : export_formats) {
        if (text == name) return format;
    }
    return std::nullopt;
}

const CLI::Validator format_form(
    [](std::string& text) {
        return parse_format(text) ? std::string()
                                  : "needs one of csv, netcdf, srf, fsp, not '" + text + "'";
    },
    "");

// Only these two exact strings pass: "2" or "2.00" is refused, and parse_arguments tests for "1.0"
// alone.
const CLI::Validator srf_version_form(
    [](std::string& text) {
        return text == "1.0" || text == "2.0" ? std::string()
                                              : "needs 1.0 or 2.0, not '" + text + "'";
    },
    "");

// What the default OUT of export ends in.
const char* extension_of(ExportFormat format) {
    // Each of the four formats returns; the final "" is reached only by a value that names none of
    // them.
    switch (format) {
        case ExportFormat::csv:
            return ".csv";
        case ExportFormat::netcdf:
            return ".nc";
        case ExportFormat::srf:
            return ".srf";
        case ExportFormat::fsp:
            return ".fsp";
    }
    return "";
}

// Refusing an empty name lets parse_arguments read an empty output or fault field as "not given".
const CLI::Validator file_name(
    [](std::string& text) {
        return text.empty() ? std::string("needs a file name") : std::string();
    },
    "");

// "1-40:3": windows of the snapshots, checked against the model's count.
const CLI::Validator window_choice(
    [](std::string& text) {
        // The message shows parsed.position one-based, after the error's own words, and names the
        // range of windows allowed.
        const SelectionParse parsed = parse_window_selection(text, window_count);
        if (parsed.selection) return std::string();
        return std::string(describe(parsed.error)) + " at character " +
               std::to_string(parsed.position + 1) + " of '" + text +
               "'; give A, A-B or A-B:S with windows from 1 to " + std::to_string(window_count);
    },
    "");

constexpr const char* grid_help =
    "rows W by columns L of the grid the file was made\n"
    "for; the converter's is 22x43";
constexpr const char* grid_help_with_fault =
    "rows W by columns L of the grid the file was made\n"
    "for; the converter's is 22x43; with --fault, the\n"
    "description's rows and columns";

constexpr const char* picture_footer =
    "With --fault, a key the picture could use but the description lacks is\n"
    "noted on standard error and the picture drawn without it; moment-rate\n"
    "cannot do without the moment's keys and the sample interval.\n\n";

// Appended to every command's footer, and to the program's own help.
constexpr const char* exit_status =
    "exit status: 0 success, 1 bad input (the file cannot be read or is refused,\n"
    "an output cannot be written, a warning under --strict), 2 bad usage (a\n"
    "fault description refused included). Messages go to standard error.";

// ExistingFile, without its label in the help: FILE says it.
CLI::Validator existing_file() {
    // The library's ExistingFile, copied so its description can be emptied without touching the
    // shared validator.
    CLI::Validator v = CLI::ExistingFile;
    v.description("");
    return v;
}

// Holds the CLI11 app, the fields that receive values Options does not take directly, and pointers
// to the commands and options so that parse_arguments can ask parsed() and count() afterwards.
// output, grid, fault, format and final_max are each shared by several commands; this works
// because exactly one command is parsed.
struct Cli {
    CLI::App app{
        "rate-inspect: looks at a rate file the way read-rateA5a reads it, converts it\n"
        "for any grid, summarises its time windows, exports them and draws them.",
        "rate-inspect"};
    std::string grid = "22x43";
    std::string output;
    double rigidity = 0.0;
    double area = 0.0;
    std::string fault;
    std::string format;
    std::string srf_version = "2.0";
    bool one_component = false;
    bool no_plane = false;
    std::string windows;
    double max = 0.0;
    double final_max = 0.0;
    CLI::App* convert = nullptr;
    CLI::App* check = nullptr;
    CLI::App* summary = nullptr;
    CLI::App* snapshots = nullptr;
    CLI::App* final_slip = nullptr;
    CLI::App* moment_rate = nullptr;
    CLI::App* exports = nullptr;
    CLI::Option* max_option = nullptr;
    CLI::Option* final_max_option = nullptr;  // of snapshots
    CLI::Option* final_slip_max_option = nullptr;
    CLI::Option* rigidity_option = nullptr;
    CLI::Option* area_option = nullptr;
    // export's options for SRF alone, with their names.
    std::vector<CLI::Option*> srf_options;
    // Shared so that usage_error can draw a command's usage with the same label and column width
    // as the help.
    std::shared_ptr<CLI::Formatter> formatter = std::make_shared<CLI::Formatter>();

    // input, strict and csv are bound straight to o's fields, so o must outlive the parse;
    // parse_arguments passes its own parsed.options.
    explicit Cli(Options& o) {
        formatter->label("Usage", "usage");
        formatter->column_width(24);
        app.formatter(formatter);
        // The version text is joined at compile time; RATE_INSPECT_VERSION falls back to
        // "unknown".
        app.set_version_flag("--version", "rate-inspect " RATE_INSPECT_VERSION,
                             "show the version and exit");
        app.set_help_flag("-h,--help", "show this text and exit");
        // Exactly one command must be named; selected() and the branches of parse_arguments rely
        // on there being only one.
        app.require_subcommand(1);

        convert = app.add_subcommand(
            "convert",
            "write the converter's slip and rake tables of FILE to OUT, byte for byte\n"
            "what read-rateA5a writes, for a grid of any shape; OUT is replaced only\n"
            "once complete");
        add_file(*convert, o);
        // default_str only shows the name in the help; output stays empty when -o is not given,
        // and parse_arguments fills in "rateA-out5.csv".
        convert
            ->add_option("-o,--output", output, "where to write the tables, - for standard output")
            ->type_name("OUT")
            ->default_str("rateA-out5.csv")
            ->check(file_name);
        add_grid(*convert, false);

        check = app.add_subcommand(
            "check",
            "read FILE: a refused file gets FILE:LINE:COLUMN: and the converter's\n"
            "reason; an accepted one gets a warning for each thing the converter\n"
            "reads silently but was probably not meant, then an account of the grid,\n"
            "the range of each component, and the peak slip of one window and the\n"
            "peak final slip with where they lie");
        add_file(*check, o);
        add_grid(*check, false);
        check->add_flag("--strict", o.strict, "exit with 1 when there is any warning");

        summary = app.add_subcommand(
            "summary",
            "per window: the peak slip of that window and its W and L, the\n"
            "slip-weighted mean rake and the sum of slip; then the totals and the\n"
            "peak final slip (the length of each subfault's summed components).\n"
            "With --fault also each window's time, moment, moment rate and\n"
            "cumulative moment (rigidity by depth), M0, Mw, the moment of the final\n"
            "slip and the peak moment rate with its time");
        add_file(*summary, o);
        add_grid(*summary, true);
        summary->add_flag("--csv", o.csv,
                          "one comma-separated row per window, the same columns in\n"
                          "every row and no total row");
        // The pointers are kept for needs and excludes below, and for count() in parse_arguments.
        rigidity_option = summary
                              ->add_option("--rigidity", rigidity,
                                           "with --area, add each window's seismic moment\n"
                                           "M0 = rigidity * area * sum of slip (N m) and\n"
                                           "Mw = (2/3) (log10 M0 - 9.1)")
                              ->type_name("PA")
                              ->check(positive_number);
        area_option = summary->add_option("--area", area, "area of one subfault")
                          ->type_name("M2")
                          ->check(positive_number);
        // Each needs the other, so CLI11 refuses either one given alone, and a count on rigidity
        // is enough to know both were given.
        rigidity_option->needs(area_option);
        area_option->needs(rigidity_option);
        CLI::Option* summary_fault =
            add_fault(*summary,
                      "the fault description (TOML): its rigidity, by depth\n"
                      "or not, subfault size and sample interval give the\n"
                      "moments and times; it holds the rock and the sizes,\n"
                      "so it goes without --rigidity and --area");
        // The description carries the rigidity and sizes, so --fault with either of them is a
        // usage error.
        summary_fault->excludes(rigidity_option);
        summary_fault->excludes(area_option);

        snapshots = app.add_subcommand(
            "snapshots",
            "draw the slip of chosen time windows, a map a panel, on one viridis\n"
            "scale, and last the final slip on a scale of its own; rake arrows as\n"
            "long as the slip; seen from the hanging wall, L1 at the left and W1\n"
            "(up dip) at the top");
        add_picture(*snapshots, o, "snapshots.svg");
        // window_choice checks the text here; parse_arguments reads it again into a selection.
        snapshots
            ->add_option("--windows", windows,
                         "the windows shown, as A, A-B or A-B:S (every S-th);\n"
                         "without it, from the first window that slips to\n"
                         "the last, at most 11 of them")
            ->type_name("A-B[:S]")
            ->check(window_choice);
        // Kept so that count() can tell a --max given from the field's default of 0.
        max_option = snapshots
                         ->add_option("--max", max,
                                      "top of the windows' colour scale (m), so that pictures\n"
                                      "of two models share it; slip above it is drawn in the\n"
                                      "top colour and counted in the caption")
                         ->type_name("M")
                         ->check(positive_number);
        final_max_option = snapshots
                               ->add_option("--final-max", final_max,
                                            "top of the final-slip panel's colour scale (m)")
                               ->type_name("M")
                               ->check(positive_number);

        final_slip = app.add_subcommand(
            "final-slip",
            "draw the map of the final slip with its rake arrows and, with a fault\n"
            "description's sample interval, contours of the rupture onset (when a\n"
            "subfault first reaches 10% of its final slip)");
        add_picture(*final_slip, o, "final-slip.svg");
        // Writes the same field final_max as snapshots' --final-max; parse_arguments sums the two
        // counts to know whether either was given.
        final_slip_max_option =
            final_slip
                ->add_option("--max", final_max,
                             "top of the colour scale (m); slip above it is drawn in\n"
                             "the top colour and counted in the caption")
                ->type_name("M")
                ->check(positive_number);

        moment_rate = app.add_subcommand(
            "moment-rate",
            "draw the moment-rate function against time, with M0, Mw and the peak;\n"
            "it needs --fault with the sizes, the rigidity and the sample interval.\n"
            "Without --fault: the sum of slip in each window");
        add_picture(*moment_rate, o, "moment-rate.svg");

        exports = app.add_subcommand(
            "export",
            "write FILE's model for other programs, through a temporary file that\n"
            "replaces OUT only once complete: csv, tidy, a row per window and\n"
            "subfault, every number in full (pandas); netcdf, CF-1.8 (xarray); srf,\n"
            "SRF point sources (SeisSol, SW4, instaseis); fsp, the finite-source\n"
            "database's text format. srf and fsp need --fault; csv and netcdf gain\n"
            "positions, times and moments with it");
        add_file(*exports, o);
        // Required and checked, so parse_arguments may dereference parse_format's result.
        exports->add_option("--format", format, "what to write")
            ->type_name("csv|netcdf|srf|fsp")
            ->required()
            ->check(format_form);
        exports
            ->add_option("-o,--output", output,
                         "where to write it, - for standard output; when not\n"
                         "given, FILE's name without its folder and extension,\n"
                         "with .csv, .nc, .srf or .fsp")
            ->type_name("OUT")
            ->check(file_name);
        add_fault(*exports,
                  "the fault description (TOML): where the fault lies, its\n"
                  "sample interval and rigidity");
        add_grid(*exports, true);
        // Collected so that an export in another format can refuse any of them by its name.
        srf_options.push_back(
            exports->add_flag("--one-component", one_component,
                              "srf: one slip component per point, along its final\n"
                              "rake, as SW4, instaseis and SeisSol's\n"
                              "FaultPlane.from_srf read it"));
        srf_options.push_back(exports
                                  ->add_option("--srf-version", srf_version,
                                               "srf: 1.0 ends a point's first line after DT,\n"
                                               "without VS and DEN, as instaseis reads it")
                                  ->type_name("1.0|2.0")
                                  ->default_str("2.0")
                                  ->check(srf_version_form));
        srf_options.push_back(exports->add_flag("--no-plane", no_plane,
                                                "srf: leave out the optional PLANE block, as\n"
                                                "SeisSol's rconv reads it"));

        // Set last: a command takes its parent's footer when it is added.
        app.footer(std::string("FILE is the rate file, read exactly as the converter reads it;\n"
                               "'rate-inspect COMMAND --help' tells the rest of a command.\n\n") +
                   exit_status);
        // Each command took the program's long footer when it was added; this replaces it with the
        // exit status alone.
        for (CLI::App* command : commands())
            command->footer(exit_status);
        // The picture commands get the note about --fault before the exit status, overwriting what
        // the loop above set.
        for (CLI::App* command : {snapshots, final_slip, moment_rate})
            command->footer(std::string(picture_footer) + exit_status);
    }

    // The order here is the order selected() and command_named() search.
    [[nodiscard]] std::vector<CLI::App*> commands() const {
        return {convert, check, summary, snapshots, final_slip, moment_rate, exports};
    }

    // FILE, -o, --grid, --fault and --format: what every picture takes.
    void add_picture(CLI::App& command, Options& o, const char* default_output) {
        add_file(command, o);
        command
            .add_option("-o,--output", output,
                        "where to write it: .svg, .pdf or .png chooses the\n"
                        "format; - for standard output")
            ->type_name("OUT")
            ->default_str(default_output)
            ->check(file_name);
        add_grid(command, true);
        add_fault(command,
                  "the fault description (TOML): axes in km, depth,\n"
                  "strike, the hypocentre, times, the moment");
        // The empty description keeps IsMember's list of choices out of the help's label.
        command
            .add_option("--format", format,
                        "svg, pdf or png: the format of standard output;\n"
                        "a file's extension must agree with it")
            ->type_name("F")
            ->check(CLI::IsMember({"svg", "pdf", "png"}).description(""));
    }

    static void add_file(CLI::App& command, Options& o) {
        // FILE is positional and must name an existing file; default_str only shows rateA.dat in
        // the help.
        command.add_option("FILE", o.input, "the rate file; window n is built from sample n + 1")
            ->type_name("")
            ->default_str("rateA.dat")
            ->check(existing_file());
    }

    CLI::Option* add_fault(CLI::App& command, const char* help) {
        // Only an empty name is refused here; whether the description exists is not checked at
        // parse time.
        return command.add_option("--fault", fault, help)->type_name("F.toml")->check(file_name);
    }

    // For a command that takes --fault, the description gives the grid too.
    void add_grid(CLI::App& command, bool with_fault) {
        // The default shown matches the grid field's own initial "22x43", so parse_grid always
        // gets a valid text after the parse.
        command.add_option("--grid", grid, with_fault ? grid_help_with_fault : grid_help)
            ->type_name("ROWSxCOLUMNS")
            ->default_str("22x43")
            ->check(grid_form);
    }

    // The command being parsed, or the program itself before one is named.
    [[nodiscard]] const CLI::App* selected() const {
        // Before any command is parsed, none reports parsed(), and the program itself is returned.
        for (const CLI::App* command : commands()) {
            if (command->parsed()) return command;
        }
        return &app;
    }

    // The command that `word` names, or nothing.
    [[nodiscard]] const CLI::App* command_named(const std::string& word) const {
        for (const CLI::App* command : commands()) {
            // check_name compares word with the command's name.
            if (command->check_name(word)) return command;
        }
        return nullptr;
    }
};

// The message and the usage of `command`, by default the one being parsed.
std::string usage_error(const Cli& cli, const std::string& message,
                        const CLI::App* command = nullptr) {
    if (command == nullptr) command = cli.selected();
    // For check this gives "rate-inspect check", used both in the usage line and in the --help
    // hint.
    const std::string name =
        command == &cli.app ? std::string("rate-inspect") : "rate-inspect " + command->get_name();
    return "rate-inspect: " + message + "\n" + cli.formatter->make_usage(command, name) + "run '" +
           name + " --help' for more\n";
}

// The first option named in `args` (a command and its words) that the
// command does not take. CLI11 would take it for a stray word, and the word
// after it for FILE, and say so in reverse order.
std::optional<std::string> option_not_taken(const Cli& cli, const std::vector<std::string>& args) {
    // A first word that names no command, such as "--help", leaves the screening to CLI11.
    const CLI::App* command = cli.command_named(args.front());
    if (command == nullptr) return std::nullopt;
    bool value_due = false;  // the word is the value of the option before it
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        // After "--" every word is positional, so none is checked.
        if (word == "--") break;
        // Reads whether this word is an option's value and clears the flag for the next word.
        const bool value = std::exchange(value_due, false);
        // Values, one-character words such as "-", and words not starting with '-' are passed
        // over.
        if (value || word.size() < 2 || word[0] != '-') continue;
        // "--output=x", and "-ox": a short name takes its value joined.
        const bool long_name = word[1] == '-';
        // "--output=x" gives "--output"; "-ox" gives "-o".
        const std::string name = long_name ? word.substr(0, word.find('=')) : word.substr(0, 2);
        const CLI::Option* option = command->get_option_no_throw(name);
        // An option of the program itself, such as --version, is let through; "check --csv" gives
        // "check has no option --csv".
        if (option == nullptr && cli.app.get_option_no_throw(name) == nullptr) {
            return command->get_name() + " has no option " + name;
        }
        const bool joined = long_name ? name.size() != word.size() : word.size() > 2;
        // Only an option that expects a value and has none joined makes the next word its value:
        // after "-o out.svg" the word out.svg is skipped, while after a flag the next word is
        // checked.
        value_due = option != nullptr && option->get_items_expected_min() > 0 && !joined;
    }
    return std::nullopt;
}

// Why OUT may not be written: it is FILE itself.
std::optional<std::string> replaces_input(const Options& o, bool by_default) {
    // With an error_code, equivalent does not throw; a missing OUT or any error gives false, and
    // nothing is refused.
    std::error_code ec;
    if (o.output.empty() || o.output == "-" ||
        !std::filesystem::equivalent(o.input, o.output, ec)) {
        return std::nullopt;
    }
    // When OUT is the default, the message asks for -o, since the user never named that file.
    return by_default ? "the default output '" + o.output +
                            "' is FILE itself, which it would replace; name another with -o"
                      : "--output: '" + o.output + "' is FILE itself, which it would replace";
}

}  // namespace

Parsed parse_arguments(const std::vector<std::string>& args) {
    // Each refusal sets the action and text and returns a copy of parsed, leaving the caller to
    // act on the action.
    Parsed parsed;
    Cli cli(parsed.options);
    const auto refuse = [&](const std::string& message, const CLI::App* command = nullptr) {
        parsed.action = Parsed::Action::usage_error;
        parsed.text = usage_error(cli, message, command);
        return parsed;
    };
    if (args.empty()) return refuse("no command given");
    // CLI11 takes a word it cannot place as a missing command; name it.
    if (!args.front().starts_with("-") && cli.command_named(args.front()) == nullptr) {
        return refuse("unknown command '" + args.front() + "'");
    }
    if (const std::optional<std::string> stray = option_not_taken(cli, args)) {
        return refuse(*stray, cli.command_named(args.front()));
    }
    // CLI11's vector overload of parse takes the words in reverse order, last word first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        parsed.action = Parsed::Action::help;
        parsed.text = cli.app.help();
        return parsed;
    } catch (const CLI::CallForVersion& e) {
        parsed.action = Parsed::Action::version;
        // what() holds the version text; the newline ends it for printing.
        parsed.text = e.what() + std::string("\n");
        return parsed;
    } catch (const CLI::ParseError& e) {
        return refuse(e.what());
    }
    Options& o = parsed.options;
    o.shape = *parse_grid(cli.grid);  // the check has let only this form through
    // Only the parsed command's --grid is counted; with none parsed, the program itself has no
    // --grid and grid_given is left as it was.
    if (const CLI::Option* grid = cli.selected()->get_option_no_throw("--grid")) {
        o.grid_given = grid->count() != 0;
    }
    // The check refuses an empty name, so an empty one was not given.
    if (!cli.fault.empty()) o.fault = cli.fault;
    // require_subcommand(1) ensures one of these branches holds; the last branch takes moment-rate
    // when no other picture command was parsed.
    if (cli.convert->parsed()) {
        o.command = Command::convert;
        o.output = cli.output.empty() ? "rateA-out5.csv" : cli.output;
    } else if (cli.check->parsed()) {
        o.command = Command::check;
    } else if (cli.summary->parsed()) {
        o.command = Command::summary;
        if (cli.rigidity_option->count() > 0) {
            o.rigidity = cli.rigidity;
            o.area = cli.area;
        }
    } else if (cli.exports->parsed()) {
        o.command = Command::exports;
        // --format is required and checked, so the dereference cannot fail.
        o.format = *parse_format(cli.format);
        const std::string format_name = cli.format;
        // Example: "export --format csv --no-plane" is refused with "--no-plane: only with
        // --format srf, not csv".
        if (o.format != ExportFormat::srf) {
            for (const CLI::Option* option : cli.srf_options) {
                if (option->count() > 0) {
                    return refuse(option->get_name() + ": only with --format srf, not " +
                                  format_name);
                }
            }
        }
        // The description places each subfault, which SRF and FSP both need.
        if ((o.format == ExportFormat::srf || o.format == ExportFormat::fsp) && !o.fault) {
            return refuse("--format " + format_name +
                          " needs --fault F.toml, the fault description that places "
                          "each subfault");
        }
        o.one_component = cli.one_component;
        o.srf_version_1 = cli.srf_version == "1.0";
        o.srf_plane = !cli.no_plane;
        // The default OUT is FILE's stem with the format's extension, in the current folder:
        // "runs/model.dat" with csv gives "model.csv".
        o.output = cli.output.empty()
                       ? std::filesystem::path(o.input).stem().string() + extension_of(o.format)
                       : cli.output;
    } else {
        if (cli.snapshots->parsed()) {
            o.command = Command::snapshots;
            o.output = "snapshots.svg";
        } else if (cli.final_slip->parsed()) {
            o.command = Command::final_slip;
            o.output = "final-slip.svg";
        } else {
            o.command = Command::moment_rate;
            o.output = "moment-rate.svg";
        }
        if (!cli.output.empty()) o.output = cli.output;
        // Said before the extension: it is the graver mistake.
        if (const std::optional<std::string> why = replaces_input(o, cli.output.empty())) {
            return refuse(*why);
        }
        const std::optional<FigureFormat> named =
            cli.format.empty() ? std::nullopt : figure_format_for("." + cli.format);
        // Standard output has no name to tell the format: --format decides, else SVG.
        if (o.output == "-") {
            o.picture_format = named.value_or(FigureFormat::svg);
        } else if (const std::optional<FigureFormat> by_name = figure_format_for(o.output)) {
            if (named && *named != *by_name) {
                return refuse("--format: " + cli.format + " disagrees with --output '" + o.output +
                              "'");
            }
            o.picture_format = *by_name;
        } else {
            return refuse("--output: '" + o.output +
                          "' needs the extension .svg, .pdf or .png, which chooses the format");
        }
        if (!cli.windows.empty())
            o.windows = parse_window_selection(cli.windows, window_count).selection;
        if (cli.max_option->count() > 0) o.window_max_m = cli.max;
        // Either snapshots' --final-max or final-slip's --max sets final_max_m.
        if (cli.final_max_option->count() + cli.final_slip_max_option->count() > 0)
            o.final_max_m = cli.final_max;
    }
    // Convert and export settle OUT above and meet the check here; the picture commands pass it a
    // second time with the same result.
    if (const std::optional<std::string> why = replaces_input(o, cli.output.empty())) {
        return refuse(*why);
    }
    return parsed;
}

}  // namespace rate::inspect
