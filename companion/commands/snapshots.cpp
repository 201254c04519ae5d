#include "commands/snapshots.hpp"

#include <limits>

namespace rate::inspect {

namespace {

// Any window count: the model's is known once FILE is read, and checked then.
constexpr std::int32_t any_count = std::numeric_limits<std::int32_t>::max();

// "1-40:3": windows of the snapshots.
const CLI::Validator window_choice(
    [](std::string& text) {
        const SelectionParse parsed = parse_window_selection(text, any_count);
        if (parsed.selection) return std::string();
        return std::string(describe(parsed.error)) + " at character " +
               std::to_string(parsed.position + 1) + " of '" + text +
               "'; give A, A-B or A-B:S, windows counted from 1";
    },
    "");

}  // namespace

void declare(CLI::App& command, SnapshotsOptions& options) {
    declare_picture(command, options.picture);
    command
        .add_option_function<std::string>(
            "--windows",
            [&options](const std::string& text) {
                options.windows = parse_window_selection(text, any_count).selection;
            },
            "the windows shown, as A, A-B or A-B:S (every S-th);\n"
            "without it, from the first window that slips to\n"
            "the last, at most 11 of them")
        ->type_name("A-B[:S]")
        ->check(window_choice);
    command
        .add_option_function<double>(
            "--max", [&options](double m) { options.window_max_m = m; },
            "top of the windows' colour scale (m), so that pictures\n"
            "of two models share it; slip above it is drawn in the\n"
            "top colour and counted in the caption")
        ->type_name("M")
        ->check(positive_number);
    command
        .add_option_function<double>(
            "--final-max", [&options](double m) { options.final_max_m = m; },
            "top of the final-slip panel's colour scale (m)")
        ->type_name("M")
        ->check(positive_number);
}

std::optional<std::string> settle(SnapshotsOptions& options, const CLI::App& command) {
    return settle_picture(options.picture, command);
}

int run(SnapshotsOptions options) {
    return draw_picture(options.picture, Picture::snapshots,
                        {options.windows, options.window_max_m, options.final_max_m});
}

}  // namespace rate::inspect
