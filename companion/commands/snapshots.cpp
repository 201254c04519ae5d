/*
 * Declares and runs the snapshots command. declare adds the shared picture options, --windows, the
 * two colour-scale tops and --animate. settle either defers to settle_picture or, for an
 * animation, requires OUT to end in .gif or .webp, refuses --format and sets 96 dpi unless --dpi
 * was given. run packs the window selection and scale tops into PictureChoices and draws panels or
 * an animation.
 */
#include "commands/snapshots.hpp"

#include <limits>

namespace rate::inspect {

namespace {

// Any window count: the model's is known once FILE is read, and checked then.
constexpr std::int32_t any_count = std::numeric_limits<std::int32_t>::max();

// "1-40:3": windows of the snapshots.
const CLI::Validator window_choice(
    [](std::string& text) {
        // Parsed against any_count, so at this stage any upper window is accepted; check_windows
        // compares it with the model after FILE is read. position counts from 0, hence the +1 in
        // the message.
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
                // CLI11 runs window_choice before this callback, so the selection parsed here has
                // already been accepted.
                options.windows = parse_window_selection(text, any_count).selection;
            },
            "the windows shown, as A, A-B or A-B:S (every S-th);\n"
            "without it, from the first window that slips to\n"
            "the last, at most 11 of them")
        ->type_name("A-B[:S]")
        ->check(window_choice);
    declare_scale_top(command, "--max", options.window_max_m,
                      "top of the windows' colour scale (m), so that pictures\n"
                      "of two models share it; slip above it is drawn in the\n"
                      "top colour and counted in the caption");
    declare_scale_top(command, "--final-max", options.final_max_m,
                      "top of the final-slip panel's colour scale (m)");
    command.add_flag("--animate", options.animate,
                     "a frame a window instead, for slides: OUT .gif or\n"
                     ".webp; --windows and --max as for the panels; 96 dpi\n"
                     "unless --dpi says");
}

std::optional<std::string> settle(SnapshotsOptions& options, const CLI::App& command) {
    if (!options.animate) return settle_picture(options.picture, command);
    PictureOptions& picture = options.picture;
    // True when -o was absent and OUT is the default name.
    const bool by_default = command.get_option("--output")->count() == 0;
    if (auto why = replaces_input(picture.input, picture.output, by_default)) return why;
    // A non-empty format_name means --format was given.
    if (!picture.format_name.empty())
        return "--format: not with --animate, which OUT's name decides";
    const std::optional<AnimationFormat> format = animation_format_for(picture.output);
    if (!format) {
        return "--animate: --output '" + picture.output +
               "' needs the extension .gif or .webp, which chooses the format";
    }
    options.animation = *format;
    // Slides are screens: a screen's resolution unless asked.
    if (command.get_option("--dpi")->count() == 0) picture.style.dpi = 96;
    return std::nullopt;
}

int run(SnapshotsOptions options) {
    // Unset options stay nullopt in PictureChoices, and the figures choose their own windows and
    // scale tops.
    const PictureChoices choices{options.windows, options.window_max_m, options.final_max_m};
    if (options.animate) return draw_animation(options.picture, choices, options.animation);
    return draw_picture(options.picture, Picture::snapshots, choices);
}

}  // namespace rate::inspect
