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

// What a description lends the maps and the curve, its notes said; the
// moment's keys are required before, as summary requires them.
struct ReportFaults {
    PictureFault maps;
    PictureFault curve;
};

ReportFaults lend_report(const std::optional<FaultDescription>& description) {
    if (!description) return {};
    Lent maps = lend(*description, Picture::final_slip);
    for (const std::string& note : maps.notes)
        report(note);
    return {std::move(maps.fault), lend(*description, Picture::moment_rate).fault};
}

// A picture as SVG in `svg`, or false after saying why not.
bool draw_svg(const FiguresModule& figures, Picture kind, const KinematicModel& model,
              const PictureFault& fault, const PictureStyle& style, std::string& svg) {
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
    const ReportFaults faults = lend_report(description);
    // The pictures' size, which the page scales to its own; no headings in
    // them, since the page's own name each part.
    PictureStyle style;
    style.title = "";
    if (const auto problem = grid_print_problem(options.input.grid, style)) {
        report("rate-inspect: " + *problem);
        return exit_bad_input;
    }
    std::optional<RateInput> read = read_rate_input(options.input, Warnings::about_the_model);
    if (!read || !say_warnings(options.input, *read)) return exit_bad_input;
    const KinematicModel model = model_of(*read, options.input, description);
    // On the page whether or not --quiet kept them from standard error.
    content.warnings = render_warnings(options.input.file, read->file.text(), read->warnings);
    content.warning_count = read->warnings.size();
    read.reset();  // the text and the grid, no longer needed

    content.title = title_of(PictureStyle{}, model.name);
    content.file = options.input.file;
    content.fault = options.input.fault;
    content.grid = model.shape();
    content.windows = model.windows();
    content.generator = "rate-inspect " RATE_INSPECT_VERSION;
    const std::vector<WindowStats> stats = window_stats(model);
    std::optional<SummaryMoments> moments;
    if (description) moments = fault_moments(model);
    content.timed = moments.has_value();
    content.summary = summary_table(stats, total_stats(stats, model.rake1(1, 1)), moments,
                                    peak_final_slip(model));

    const FiguresModule* figures = figures_module();
    if (figures == nullptr) return exit_bad_input;
    const bool drawn =
        draw_svg(*figures, Picture::moment_rate, model, faults.curve, style,
                 content.moment_rate_svg) &&
        draw_svg(*figures, Picture::final_slip, model, faults.maps, style, content.final_slip_svg);
    Outcome played = Outcome::done();
    if (drawn) {
        content.marks = figures->curve_marks(model, faults.curve, style);
        played = figures->player(model, faults.maps, {}, style, content.player);
        if (!played.ok()) report("rate-inspect: " + played.why());
    }
    figures->release_font_caches();  // drawn: only text is left to write
    return drawn && played.ok() ? 0 : exit_bad_input;
}

}  // namespace

int run(ReportOptions options) {
    const FaultLoad loaded = load_fault(options.input, {.times = true, .moment = true});
    if (loaded.refused) return exit_bad_usage;
    ReportContent content;
    if (const int status = write_report(options, loaded.description, content); status != 0)
        return status;
    return deliver(options.output,
                   [&](ReplacedFile& out) { return write_report_page(content, out); });
}

}  // namespace rate::inspect
