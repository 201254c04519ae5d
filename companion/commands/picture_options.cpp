/*
 * Shares the picture commands' options and their drawing path. declare_picture and declare_style
 * register FILE, -o, --grid, --fault, --format and the print style on a CLI11 command.
 * settle_picture then fixes the format from OUT's extension or --format. with_model is the common
 * path of draw_picture and draw_animation: it loads the description, reads the model (refusing
 * grids no layout can print), lends the picture what the fault holds, checks --windows against the
 * model's window count, finds the figures module, runs the drawing callback and releases font
 * caches. lend decides, for each picture kind, what is borrowed, what is only noted and what is
 * refused.
 */
#include "commands/picture_options.hpp"

#include <functional>
#include <utility>
#include <vector>

#include "commands/delivery.hpp"
#include "commands/inputs.hpp"
#include "commands/modules.hpp"
#include "model/fault_quantities.hpp"
#include "model/text_format.hpp"
#include "read/model_format.hpp"

namespace rate::inspect {

// With degrade, a moment-rate picture lacking times or moment becomes a note and an empty fault,
// not an error. For example, an FSP file without a moment and no --fault gets "…; the sum of slip
// is drawn, not the moment rate". For other kinds, error is never set.
Lent lend(const FaultDescription& d, Picture kind, bool degrade) {
    Lent lent;
    if (kind == Picture::moment_rate) {
        lent.error = require(d, Needs{.times = true, .moment = true});
        if (!lent.error) {
            lent.fault.sample_interval_s = d.sample_interval_s;
            lent.fault.moment = moment_terms_of(d);
        } else if (degrade) {
            lent.notes.push_back(lent.error->message +
                                 "; the sum of slip is drawn, not the moment rate");
            // Cleared so the caller, seeing no error, goes on to draw.
            lent.error.reset();
        }
        return lent;
    }
    if (const auto missing = require(d, Needs{.plane = true})) {
        lent.notes.push_back(missing->message + "; the maps show W and L, not km");
    } else {
        lent.fault.geometry = d.geometry();
        lent.fault.hypocentre = SubfaultIndex{d.hypocentre_w.value(), d.hypocentre_l.value()};
    }
    if (const auto missing = require(d, Needs{.times = true})) {
        lent.notes.push_back(missing->message + (kind == Picture::snapshots
                                                     ? "; the panels show no times"
                                                     : "; no rupture-onset contours"));
    } else {
        lent.fault.sample_interval_s = d.sample_interval_s;
    }
    return lent;
}

namespace {

// A number within [lo, hi], named in the refusal.
CLI::Validator within(double lo, double hi, const char* what) {
    // An empty string accepts the text; anything that does not parse as a double, or lies outside
    // [lo, hi] inclusive, is refused. For example, within(1, 10, "a width in cm") on "12" gives
    // "needs a width in cm from 1 to 10, not '12'".
    return CLI::Validator(
        [=](std::string& text) {
            double value = 0.0;
            if (CLI::detail::lexical_cast(text, value) && value >= lo && value <= hi)
                return std::string();
            return format("needs %s from %g to %g, not '%s'", what, lo, hi, text.c_str());
        },
        "");
}

// The windows chosen against the model's count, known once it is read.
std::optional<std::string> check_windows(const PictureChoices& choices,
                                         const KinematicModel& model) {
    // Passes when no --windows was given or its last window is within the count. For a 40-window
    // model, --windows 1-45 gives "window 45 is beyond the model's last; give windows from 1 to
    // 40".
    if (!choices.windows || choices.windows->last <= model.windows()) return std::nullopt;
    return "rate-inspect: --windows: window " + std::to_string(choices.windows->last) +
           " is beyond the model's last; give windows from 1 to " + std::to_string(model.windows());
}

}  // namespace

void declare_scale_top(CLI::App& command, const char* name, std::optional<double>& top,
                       const char* help) {
    // top is assigned only when the option appears, so it stays nullopt otherwise; positive_number
    // refuses zero and negatives.
    command
        .add_option_function<double>(
            name, [&top](double m) { top = m; }, help)
        ->type_name("M")
        ->check(positive_number);
}

void declare_style(CLI::App& command, PictureStyle& style) {
    // The option is kept so that --column can exclude it.
    CLI::Option* width = command
                             .add_option("--width", style.width_cm,
                                         "the picture's printed width in cm; every text is\n"
                                         "--font-size at that width")
                             ->type_name("CM")
                             ->default_str(format("%g", double_column_cm))
                             ->check(within(narrowest_cm, widest_cm, "a width in cm"));
    command
        .add_option_function<std::string>(
            "--column",
            [&style](const std::string& column) {
                // IsMember admits only "single" or "double", so any value other than "single"
                // means the double column.
                style.width_cm = column == "single" ? single_column_cm : double_column_cm;
            },
            format("a journal's column: single (%g cm) or double\n(%g cm)", single_column_cm,
                   double_column_cm))
        ->type_name("WHICH")
        ->check(CLI::IsMember({"single", "double"}).description(""))
        ->excludes(width);
    command
        .add_option("--font-size", style.font_size_pt,
                    "the size of the smallest text, as printed (pt);\n"
                    "headings and titles are a little larger")
        ->type_name("PT")
        ->default_str(format("%g", style.font_size_pt))
        ->check(within(smallest_font_pt, largest_font_pt, "a size in pt"));
    command.add_option("--dpi", style.dpi, "a PNG's pixels per inch, written into the file")
        ->type_name("N")
        ->default_str(std::to_string(style.dpi))
        ->check(CLI::Range(lowest_dpi, highest_dpi).description(""));
    // style.title is assigned only when --title appears on the command line.
    command
        .add_option_function<std::string>(
            "--title", [&style](const std::string& title) { style.title = title; },
            "the heading's title: FILE's name without its folder\n"
            "and extension when not given; '' for no heading")
        ->type_name("TEXT");
}

void declare_picture(CLI::App& command, PictureOptions& picture) {
    declare_file(command, picture.input);
    declare_input_format(command, picture.input);
    declare_output(command, picture.output,
                   "where to write it: .svg, .pdf or .png chooses the\n"
                   "format; - for standard output");
    declare_grid(command, picture.input, true);
    declare_fault(command, picture.input,
                  "the fault description (TOML): axes in km, depth,\n"
                  "strike, the hypocentre, times, the moment");
    command
        .add_option("--format", picture.format_name,
                    "svg, pdf or png: the format of standard output;\n"
                    "a file's extension must agree with it")
        ->type_name("F")
        ->check(CLI::IsMember({"svg", "pdf", "png"}).description(""));
    declare_style(command, picture.style);
}

std::optional<std::string> settle_picture(PictureOptions& picture, const CLI::App& command) {
    // True when -o was not given and OUT is the command's default name.
    const bool by_default = command.get_option("--output")->count() == 0;
    // Said before the extension: it is the graver mistake.
    if (auto why = replaces_input(picture.input, picture.output, by_default)) return why;
    const std::optional<FigureFormat> named =
        picture.format_name.empty() ? std::nullopt : figure_format_for("." + picture.format_name);
    // Standard output has no extension, so --format decides, SVG when absent.
    if (picture.output == "-") {
        picture.format = named.value_or(FigureFormat::svg);
    } else if (const std::optional<FigureFormat> by_name = figure_format_for(picture.output)) {
        // For example, -o fig.pdf --format png gives "--format: png disagrees with --output
        // 'fig.pdf'".
        if (named && *named != *by_name) {
            return "--format: " + picture.format_name + " disagrees with --output '" +
                   picture.output + "'";
        }
        picture.format = *by_name;
    } else {
        return "--output: '" + picture.output +
               "' needs the extension .svg, .pdf or .png, which chooses the format";
    }
    return std::nullopt;
}

ModelLoad read_printable_model(const InputOptions& input, const PictureStyle& style, Needs needs,
                               const std::optional<FaultDescription>& description) {
    // Reports the problem and returns no model with exit_bad_input.
    const auto refused = [](const std::string& problem) {
        report("rate-inspect: " + problem);
        return ModelLoad{std::nullopt, exit_bad_input};
    };
    // Refused before the file is read: no layout can print such a grid.
    if (const auto problem = grid_print_problem(input.grid, style)) return refused(*problem);
    // The first check used --grid. A rate file takes that grid, so only another format, whose file
    // carries its own shape, needs checking again.
    ModelLoad load = read_model_input(input, needs, description);
    // Another format brings its own grid.
    if (load.input && load.input->facts.format != ModelFormat::rate) {
        if (const auto problem = grid_print_problem(load.input->model.shape(), style))
            return refused(*problem);
    }
    return load;
}

namespace {

// Reads the description and FILE, lends the picture what the model's fault
// holds, and hands the model to `draw`; the exit status.
using Drawing =
    std::function<int(const KinematicModel&, const PictureFault&, const FiguresModule&)>;
int with_model(const PictureOptions& options, Picture kind, const PictureChoices& choices,
               const Drawing& draw) {
    PictureOptions picture = options;
    const FaultLoad loaded = load_fault(picture.input, {});
    // A description that cannot be used is bad usage, and FILE is never read.
    if (loaded.refused) return exit_bad_usage;
    const ModelLoad load =
        read_printable_model(picture.input, picture.style, {}, loaded.description);
    // read_printable_model has already said why.
    if (!load.input) return load.status;
    const KinematicModel& model = load.input->model;
    const bool rate_file = load.input->facts.format == ModelFormat::rate;
    PictureFault fault;
    // A rate file says nothing of its fault but what a description lends it.
    if (loaded.description || !rate_file) {
        // degrade is true only for a non-rate file without --fault: its own header is all it has,
        // so a missing moment degrades. When --fault was given, the same lack is refused.
        Lent lent = lend(model.fault, kind, !rate_file && !loaded.description);
        if (lent.error) {
            report(lent.error->message);
            return exit_bad_usage;
        }
        for (const std::string& note : lent.notes)
            report(note);
        fault = std::move(lent.fault);
    }
    // Checked only now, since the model's window count is known only after reading.
    if (const std::optional<std::string> why = check_windows(choices, model)) {
        report(*why);
        return exit_bad_usage;
    }
    const FiguresModule* figures = figures_module();
    // Without the drawing module nothing can be drawn; the status is exit_bad_input.
    if (figures == nullptr) return exit_bad_input;
    const int status = draw(model, fault, *figures);
    figures->release_font_caches();  // the process ends next
    return status;
}

}  // namespace

int draw_picture(const PictureOptions& options, Picture kind, const PictureChoices& choices) {
    return with_model(
        options, kind, choices,
        [&](const KinematicModel& model, const PictureFault& fault, const FiguresModule& figures) {
            // A picture that cannot be drawn at the size asked leaves OUT untouched.
            const Outcome planned =
                figures.check(kind, model, fault, choices, options.style, options.format);
            if (!planned.ok()) {
                report("rate-inspect: " + planned.why());
                return exit_bad_input;
            }
            // The check above ran before deliver, so a refused size never opens OUT.
            return deliver(options.output, [&](ReplacedFile& out) {
                return figures.draw(kind, model, fault, choices, options.style, options.format,
                                    out);
            });
        });
}

int draw_animation(const PictureOptions& options, const PictureChoices& choices,
                   AnimationFormat format) {
    // Animations lend as snapshots do, so missing times give the snapshots' note, "the panels show
    // no times".
    return with_model(
        options, Picture::snapshots, choices,
        [&](const KinematicModel& model, const PictureFault& fault, const FiguresModule& figures) {
            return deliver(options.output, [&](ReplacedFile& out) {
                return figures.animate(model, fault, choices, options.style, format, out);
            });
        });
}

}  // namespace rate::inspect
