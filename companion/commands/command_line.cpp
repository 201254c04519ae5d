#include "commands/command_line.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#ifndef RATE_INSPECT_VERSION
#define RATE_INSPECT_VERSION "unknown"
#endif

namespace rate::inspect {

namespace {

constexpr const char* exit_status =
    "exit status: 0 success, 1 bad input (the file cannot be read or is refused,\n"
    "an output cannot be written, a warning under --strict), 2 bad usage (a\n"
    "fault description refused included). Messages go to standard error.";

constexpr const char* picture_footer =
    "With --fault, a key the picture could use but the description lacks is\n"
    "noted on standard error and the picture drawn without it; moment-rate\n"
    "cannot do without the moment's keys and the sample interval, nor map\n"
    "without the positions.\n\n";

template <class Options>
constexpr bool is_picture =
    std::is_same_v<Options, SnapshotsOptions> || std::is_same_v<Options, FinalSlipOptions> ||
    std::is_same_v<Options, MomentRateOptions> || std::is_same_v<Options, MapOptions>;

// Every command's options, bound to its CLI11 command.
template <class Variant>
struct AllOptions;
template <class... Options>
struct AllOptions<std::variant<Options...>> {
    std::tuple<Options...> options;
    std::array<CLI::App*, sizeof...(Options)> commands{};
};
using Commands = AllOptions<CommandOptions>;

struct Cli {
    CLI::App app{
        "rate-inspect: looks at a rate file the way read-rateA5a reads it, converts it\n"
        "for any grid, summarises its time windows, exports them and draws them;\n"
        "reads the field's FSP and SRF models too, and compares two models.",
        "rate-inspect"};
    std::shared_ptr<CLI::Formatter> formatter = std::make_shared<CLI::Formatter>();
    Commands all;

    Cli() {
        formatter->label("Usage", "usage");
        formatter->column_width(24);
        app.formatter(formatter);
        app.set_version_flag("--version", "rate-inspect " RATE_INSPECT_VERSION,
                             "show the version and exit");
        app.set_help_flag("-h,--help", "show this text and exit");
        app.require_subcommand(1);
        std::apply(
            [this](auto&... options) {
                std::size_t i = 0;
                ((all.commands[i++] = add(options)), ...);
            },
            all.options);
        // Set last: a command takes its parent's footer when it is added.
        app.footer(std::string("FILE is a rate file, read exactly as the converter reads it, or\n"
                               "an FSP, SRF or NetCDF model (convert takes rate files only);\n"
                               "'rate-inspect COMMAND --help' tells the rest of a command.\n\n") +
                   exit_status);
        std::apply(
            [this](auto&... options) {
                std::size_t i = 0;
                ((all.commands[i++]->footer(is_picture<std::decay_t<decltype(options)>>
                                                ? std::string(picture_footer) + exit_status
                                                : std::string(exit_status))),
                 ...);
            },
            all.options);
    }

    template <class Options>
    CLI::App* add(Options& options) {
        CLI::App* command = app.add_subcommand(Options::name, Options::description);
        declare(*command, options);
        return command;
    }

    // The command being parsed, or the program itself before one is named.
    [[nodiscard]] const CLI::App* selected() const {
        for (const CLI::App* command : all.commands) {
            if (command->parsed()) return command;
        }
        return &app;
    }

    // The command that `word` names, or nothing.
    [[nodiscard]] const CLI::App* command_named(const std::string& word) const {
        for (const CLI::App* command : all.commands) {
            if (command->check_name(word)) return command;
        }
        return nullptr;
    }
};

// The message and the usage of `command`, by default the one being parsed.
std::string usage_error(const Cli& cli, const std::string& message,
                        const CLI::App* command = nullptr) {
    if (command == nullptr) command = cli.selected();
    const std::string name =
        command == &cli.app ? std::string("rate-inspect") : "rate-inspect " + command->get_name();
    return "rate-inspect: " + message + "\n" + cli.formatter->make_usage(command, name) + "run '" +
           name + " --help' for more\n";
}

// Every name `command` (and the program) takes: "--fault", "-o".
std::vector<std::string> option_names(const CLI::App& command, const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::App* owner : {&command, &app}) {
        for (const CLI::Option* option : owner->get_options()) {
            for (const std::string& name : option->get_lnames())
                names.push_back("--" + name);
            for (const std::string& name : option->get_snames())
                names.push_back("-" + name);
        }
    }
    return names;
}

// Letters to insert, delete or change to turn one word into the other.
std::size_t edit_distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// "; did you mean --fault?" for a name two edits or less from one taken.
std::string suggestion(const std::string& name, const std::vector<std::string>& names) {
    const std::string* best = nullptr;
    std::size_t distance = 3;
    for (const std::string& candidate : names) {
        if (candidate.size() < 3) continue;
        const std::size_t d = edit_distance(name, candidate);
        if (d < distance) {
            distance = d;
            best = &candidate;
        }
    }
    return best == nullptr ? std::string() : "; did you mean " + *best + "?";
}

// The first mistake among the options named in `args` (a command and its
// words) that CLI11 would misread: an option the command does not take (it
// would take it for a stray word, and the word after it for FILE, and say
// so in reverse order), and an option where a value was due (it would take
// the option's name for the value: --fault --rigidity).
std::optional<std::string> misread_option(const Cli& cli, const std::vector<std::string>& args) {
    const CLI::App* command = cli.command_named(args.front());
    if (command == nullptr) return std::nullopt;
    const std::vector<std::string> names = option_names(*command, cli.app);
    const CLI::Option* value_due = nullptr;  // the option whose value the word is
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--") break;
        const CLI::Option* owner = std::exchange(value_due, nullptr);
        const bool named = word.size() >= 2 && word[0] == '-';
        // "--output=x", and "-ox": a short name takes its value joined.
        const bool long_name = named && word[1] == '-';
        const std::string name = !named      ? std::string()
                                 : long_name ? word.substr(0, word.find('='))
                                             : word.substr(0, 2);
        if (owner != nullptr) {
            if (long_name && std::find(names.begin(), names.end(), name) != names.end()) {
                return owner->get_name() + " expects a value, not the option " + name;
            }
            continue;
        }
        if (!named) continue;
        const CLI::Option* option = command->get_option_no_throw(name);
        if (option == nullptr && cli.app.get_option_no_throw(name) == nullptr) {
            return command->get_name() + " has no option " + name + suggestion(name, names);
        }
        const bool joined = long_name ? name.size() != word.size() : word.size() > 2;
        if (option != nullptr && option->get_items_expected_min() > 0 && !joined)
            value_due = option;
    }
    return std::nullopt;
}

// The parsed command's options, settled by its cross-option rules.
template <std::size_t I = 0>
std::optional<std::string> take_parsed(Cli& cli, Parsed& parsed) {
    if constexpr (I < std::variant_size_v<CommandOptions>) {
        CLI::App* command = cli.all.commands[I];
        if (!command->parsed()) return take_parsed<I + 1>(cli, parsed);
        auto& options = std::get<I>(cli.all.options);
        if (std::optional<std::string> why = settle(options, *command)) return why;
        parsed.options.template emplace<I>(std::move(options));
    }
    return std::nullopt;
}

}  // namespace

Parsed parse_arguments(const std::vector<std::string>& args) {
    Parsed parsed;
    Cli cli;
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
    if (const std::optional<std::string> stray = misread_option(cli, args)) {
        return refuse(*stray, cli.command_named(args.front()));
    }
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        parsed.action = Parsed::Action::help;
        parsed.text = cli.app.help();
        return parsed;
    } catch (const CLI::CallForVersion& e) {
        parsed.action = Parsed::Action::version;
        parsed.text = e.what() + std::string("\n");
        return parsed;
    } catch (const CLI::ParseError& e) {
        return refuse(e.what());
    }
    if (const std::optional<std::string> why = take_parsed(cli, parsed)) return refuse(*why);
    return parsed;
}

int run(CommandOptions options) {
    return std::visit([](auto& chosen) { return inspect::run(std::move(chosen)); }, options);
}

}  // namespace rate::inspect
