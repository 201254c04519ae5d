/*
 * Builds the report command's single HTML page. settle picks OUT, by default FILE's stem with
 * .html. run loads the fault description once, then write_report reads the model and fills
 * ReportContent: warnings, title, file names, grid, window count and summary table. It adds SVGs
 * of the moment-rate curve and the final slip drawn in memory, plus the curve's marks and the
 * window player. Only when all of that succeeds is the page delivered to OUT, so a failed drawing
 * leaves OUT untouched.
 */
#include "commands/report.hpp"

#include <filesystem>
#include <rate/byte_sink.hpp>
#include <utility>

#include "commands/delivery.hpp"
#include "commands/inputs.hpp"
#include "commands/modules.hpp"
#include "commands/picture_options.hpp"
#include "exports/summary_table.hpp"
#include "model/window_statistics.hpp"
#include "report/report_page.hpp"

#ifndef RATE_INSPECT_VERSION
// Used when the build defines no version; it ends up in content.generator.
#define RATE_INSPECT_VERSION "unknown"
#endif

namespace rate::inspect {

void declare(CLI::App& command, ReportOptions& options) {
    declare_file(command, options.input);
    declare_output(command, options.output,
                   "where to write it, - for standard output; when not\n"
                   "given, FILE's name without its folder and extension,\n"
                   "with .html");
    declare_grid(command, options.input, true);
    declare_fault(command, options.input,
                  "the fault description (TOML), with the rigidity, the\n"
                  "subfaults' size and the sample interval: moments and\n"
                  "times; with the plane and the hypocentre: maps in km");
}

std::optional<std::string> settle(ReportOptions& options, const CLI::App& /*command*/) {
    const bool by_default = options.output.empty();
    if (by_default)
        options.output = std::filesystem::path(options.input.file).stem().string() + ".html";
    return replaces_input(options.input, options.output, by_default);
}

namespace {

// What the model's fault lends the maps and the curve, its notes said. A
// rate file's fault is only what a description lends it; an FSP or SRF
// file without a moment gets the sum of slip, as moment-rate draws it.
struct ReportFaults {
    PictureFault maps;
    PictureFault curve;
};

ReportFaults lend_report(const KinematicModel& model, bool lent_fault) {
    // A rate file without a description lends nothing: both pictures draw W and L and the sum of
    // slip.
    if (!lent_fault) return {};
    Lent maps = lend(model.fault, Picture::final_slip, false);
    // Degrading turns a missing moment into a note. The maps are lent as final_slip, for which
    // lend never sets an error, so neither error needs checking.
    Lent curve = lend(model.fault, Picture::moment_rate, true);
    for (const std::string& note : maps.notes)
        report(note);
    for (const std::string& note : curve.notes)
        report(note);
    return {std::move(maps.fault), std::move(curve.fault)};
}

// A picture as SVG in `svg`, or false after saying why not.
bool draw_svg(const FiguresModule& figures, Picture kind, const KinematicModel& model,
              const PictureFault& fault, const PictureStyle& style, std::string& svg) {
    // Draws only when the check passes; either failure is reported with its reason, and sink's
    // text is taken only on success.
    Outcome outcome = figures.check(kind, model, fault, {}, style, FigureFormat::svg);
    StringByteSink sink;
    if (outcome.ok())
        outcome = figures.draw(kind, model, fault, {}, style, FigureFormat::svg, sink);
    if (!outcome.ok()) {
        report("rate-inspect: " + outcome.why());
        return false;
    }
    svg = sink.text();
    return true;
}

int write_report(const ReportOptions& options, const std::optional<FaultDescription>& description,
                 ReportContent& content) {
    // The pictures' size, which the page scales to its own; no headings in
    // them, since the page's own name each part.
    PictureStyle style;
    // An empty title draws no heading.
    style.title = "";
    // A description must hold what summary's moments and times need.
    const Needs needs = description ? Needs{.times = true, .moment = true} : Needs{};
    const ModelLoad load = read_printable_model(options.input, style, needs, description);
    if (!load.input) return load.status;
    const KinematicModel& model = load.input->model;
    const bool rate_file = load.input->facts.format == ModelFormat::rate;
    const ReportFaults faults = lend_report(model, description || !rate_file);
    content.warnings = load.input->warnings;
    content.warning_count = load.input->warning_count;

    // A default style is used so the model's name gives the page's title, even though the
    // pictures' title is empty.
    content.title = title_of(PictureStyle{}, model.name);
    content.file = options.input.file;
    content.fault = options.input.fault;
    content.grid = model.shape();
    content.windows = model.windows();
    content.generator = "rate-inspect " RATE_INSPECT_VERSION;
    const std::vector<WindowStats> stats = window_stats(model);
    std::optional<SummaryMoments> moments;
    // Moments only when the fault holds the moment keys; content.timed records whether they exist.
    if (!require(model.fault, Needs{.moment = true})) moments = fault_moments(model);
    content.timed = moments.has_value();
    content.summary = summary_table(stats, total_stats(stats, model.rake1(1, 1)), moments,
                                    peak_final_slip(model));

    const FiguresModule* figures = figures_module();
    if (figures == nullptr) return exit_bad_input;
    // && stops early: the final slip is not drawn once the moment-rate curve fails.
    const bool drawn =
        draw_svg(*figures, Picture::moment_rate, model, faults.curve, style,
                 content.moment_rate_svg) &&
        draw_svg(*figures, Picture::final_slip, model, faults.maps, style, content.final_slip_svg);
    Outcome played = Outcome::done();
    if (drawn) {
        content.marks = figures->curve_marks(model, faults.curve, style);
        // The player and the curve marks are made only after both drawings succeed.
        played = figures->player(model, faults.maps, {}, style, content.player);
        if (!played.ok()) report("rate-inspect: " + played.why());
    }
    figures->release_font_caches();  // drawn: only text is left to write
    return drawn && played.ok() ? 0 : exit_bad_input;
}

}  // namespace

int run(ReportOptions options) {
    const FaultLoad loaded = load_fault(options.input, {});
    if (loaded.refused) return exit_bad_usage;
    ReportContent content;
    // Any failure returns before deliver, so OUT is written only from complete content.
    if (const int status = write_report(options, loaded.description, content); status != 0)
        return status;
    return deliver(options.output,
                   [&](ReplacedFile& out) { return write_report_page(content, out); });
}

}  // namespace rate::inspect
