/*
 * Draws one of three pictures of a rate file: snapshots, final slip or moment rate. draw_picture
 * first asks lend what the fault description can supply. A part that moment-rate cannot do without
 * ends the run with exit_bad_usage before the rate file is loaded; any other missing part only
 * prints a note. Next it loads the grid, computes the window tables and builds the chosen
 * command's input. It then hands a rendering callback to write_picture, which streams the bytes
 * into a ReplacedFile and commits it only when rendering and writing both succeed.
 */
#include "commands/picture_command.hpp"

#include <cstdio>
#include <rate/replaced_file.hpp>
#include <string>
#include <utility>
#include <vector>

#include "figures/picture_inputs.hpp"
#include "model/fault_description.hpp"
#include "model/fault_figures.hpp"

namespace rate::inspect {

namespace {

struct Lent {
    PictureFault fault;
    std::vector<std::string> notes;
    std::optional<FaultError> error;  // a key the picture cannot do without
};

// For moment_rate both times and moment are required: when either is missing, error is set, the
// fault stays empty and the function returns at once, so no notes are added. For the other
// commands, each missing part adds one note naming what the picture leaves out, and no error is
// ever set.
Lent lend(const FaultDescription& d, Command command) {
    Lent lent;
    if (command == Command::moment_rate) {
        lent.error = require(d, Needs{.times = true, .moment = true});
        if (!lent.error) {
            lent.fault.sample_interval_s = d.sample_interval_s;
            lent.fault.moment = moment_terms_of(d);
        }
        return lent;
    }
    if (const auto missing = require(d, Needs{.plane = true})) {
        lent.notes.push_back(missing->message + "; the maps show W and L, not km");
    } else {
        lent.fault.geometry = d.geometry();
        // Reached only when require reports nothing missing for the plane; .value() throws
        // std::bad_optional_access if either hypocentre coordinate is empty.
        lent.fault.hypocentre = SubfaultIndex{d.hypocentre_w.value(), d.hypocentre_l.value()};
    }
    if (const auto missing = require(d, Needs{.times = true})) {
        lent.notes.push_back(missing->message + (command == Command::snapshots
                                                     ? "; the panels show no times"
                                                     : "; no rupture-onset contours"));
    } else {
        lent.fault.sample_interval_s = d.sample_interval_s;
    }
    return lent;
}

// OUT is opened before anything is rendered, so a path that cannot be opened is reported without
// drawing.
int write_picture(const Options& options,
                  const std::function<RenderResult(const ByteWriter&)>& render) {
    ReplacedFile out(options.output);
    if (!out.open()) {
        std::fprintf(stderr, "rate-inspect: %s\n", out.error().c_str());
        return exit_bad_input;
    }
    const RenderResult result = render([&out](std::string_view bytes) { return out.write(bytes); });
    if (!result.ok) {
        // The file's own error wins when a write failed; otherwise the renderer's reason is given,
        // prefixed with the output path.
        const std::string error =
            out.failed() ? out.error() : "cannot write " + options.output + ": " + result.error;
        // Drops what was written, so a failed render leaves OUT whole or untouched, as the header
        // promises.
        out.abort();
        std::fprintf(stderr, "rate-inspect: %s\n", error.c_str());
        return exit_bad_input;
    }
    // Committing can fail by itself and is reported the same way, with the same exit status.
    if (!out.commit()) {
        std::fprintf(stderr, "rate-inspect: %s\n", out.error().c_str());
        return exit_bad_input;
    }
    return 0;
}

}  // namespace

int draw_picture(const Options& options, const std::optional<FaultDescription>& description,
                 const std::function<std::optional<Grid>()>& load) {
    PictureFault fault;
    // Without a description the fault stays default-constructed, so the picture gets no geometry,
    // times or moment.
    if (description) {
        Lent lent = lend(*description, options.command);
        if (lent.error) {
            std::fprintf(stderr, "%s\n", lent.error->message.c_str());
            return exit_bad_usage;
        }
        for (const std::string& note : lent.notes)
            std::fprintf(stderr, "%s\n", note.c_str());
        fault = std::move(lent.fault);
    }

    // The rate file is read only after the description's checks, so a usage mistake is reported
    // without reading it.
    const std::optional<Grid> grid = load();
    if (!grid) return exit_bad_input;
    const std::vector<WindowTables> windows = compute_windows(*grid);
    const ModelView model{options.input, *grid, windows};
    const FigureFormat format = options.picture_format;
    // Starts as exit_bad_usage, so a command that is none of the three writes nothing and returns
    // that status.
    int status = exit_bad_usage;
    if (options.command == Command::snapshots) {
        const SnapshotsInput input = snapshots_input(model, fault, options.windows,
                                                     options.window_max_m, options.final_max_m);
        status = write_picture(options, [&](const ByteWriter& write) {
            return write_snapshots_figure(input, format, write);
        });
    } else if (options.command == Command::final_slip) {
        const FinalSlipInput input = final_slip_input(model, fault, options.final_max_m);
        status = write_picture(options, [&](const ByteWriter& write) {
            return write_final_slip_figure(input, format, write);
        });
    } else if (options.command == Command::moment_rate) {
        const MomentRateInput input = moment_rate_input(model, fault);
        status = write_picture(options, [&](const ByteWriter& write) {
            return write_moment_rate_figure(input, format, write);
        });
    }
    release_font_caches();  // the process ends next
    return status;
}

}  // namespace rate::inspect
