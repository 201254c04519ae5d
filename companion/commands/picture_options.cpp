#include "commands/picture_options.hpp"

#include <utility>
#include <vector>

#include "commands/delivery.hpp"
#include "commands/inputs.hpp"
#include "commands/modules.hpp"
#include "model/fault_quantities.hpp"
#include "read/model_format.hpp"

namespace rate::inspect {

namespace {

struct Lent {
    PictureFault fault;
    std::vector<std::string> notes;
    std::optional<FaultError> error;  // a key the picture cannot do without
};

// `degrade`: without a moment the moment-rate picture shows the sum of
// slip, with a note, rather than refusing.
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

// The windows chosen against the model's count, known once it is read.
std::optional<std::string> check_windows(const PictureChoices& choices,
                                         const KinematicModel& model) {
    if (!choices.windows || choices.windows->last <= model.windows()) return std::nullopt;
    return "rate-inspect: --windows: window " + std::to_string(choices.windows->last) +
           " is beyond the model's last; give windows from 1 to " + std::to_string(model.windows());
}

}  // namespace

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
}

std::optional<std::string> settle_picture(PictureOptions& picture, const CLI::App& command) {
    const bool by_default = command.get_option("--output")->count() == 0;
    // Said before the extension: it is the graver mistake.
    if (auto why = replaces_input(picture.input, picture.output, by_default)) return why;
    const std::optional<FigureFormat> named =
        picture.format_name.empty() ? std::nullopt : figure_format_for("." + picture.format_name);
    if (picture.output == "-") {
        picture.format = named.value_or(FigureFormat::svg);
    } else if (const std::optional<FigureFormat> by_name = figure_format_for(picture.output)) {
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

int draw_picture(const PictureOptions& options, Picture kind, const PictureChoices& choices) {
    PictureOptions picture = options;
    const ModelLoad load = read_model_input(picture.input, {});
    if (!load.input) return load.status;
    const KinematicModel& model = load.input->model;
    const bool rate_file = load.input->facts.format == ModelFormat::rate;
    PictureFault fault;
    // A rate file says nothing of its fault but what a description lends it.
    if (picture.input.fault || !rate_file) {
        Lent lent = lend(model.fault, kind, !rate_file && !picture.input.fault);
        if (lent.error) {
            report(lent.error->message);
            return exit_bad_usage;
        }
        for (const std::string& note : lent.notes)
            report(note);
        fault = std::move(lent.fault);
    }
    if (const std::optional<std::string> why = check_windows(choices, model)) {
        report(*why);
        return exit_bad_usage;
    }
    const FiguresModule* figures = figures_module();
    if (figures == nullptr) return exit_bad_input;
    const int status = deliver(picture.output, [&](ReplacedFile& out) {
        return figures->draw(kind, model, fault, choices, picture.format, out);
    });
    figures->release_font_caches();  // the process ends next
    return status;
}

}  // namespace rate::inspect
