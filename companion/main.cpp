// rate-inspect: converts a rate file for a grid of any shape, checks it,
// draws its pictures, summarises its time windows and exports the model for
// other programs, reading it through the converter's own library.

#include <cmath>
#include <cstdio>
#include <new>
#include <optional>
#include <rate/rate_file_load.hpp>
#include <rate/replaced_file.hpp>
#include <rate/whole_file.hpp>
#include <string>
#include <vector>

#include "check/check.hpp"
#include "check/warnings.hpp"
#include "commands/arguments.hpp"
#include "commands/picture_command.hpp"
#include "exports/convert.hpp"
#include "exports/fsp_export.hpp"
#include "exports/netcdf_export.hpp"
#include "exports/srf_export.hpp"
#include "exports/summary_table.hpp"
#include "exports/tidy_csv.hpp"
#include "model/fault_description.hpp"
#include "model/fault_figures.hpp"
#include "model/model.hpp"
#include "model/text_format.hpp"
#include "model/window_stats.hpp"

namespace {

using namespace rate::inspect;
using rate::ReplacedFile;

// The file's bytes for the warnings and hints; empty when it cannot be read,
// which the load reports in its own words.
std::string file_text(const std::string& path) {
    return rate::read_whole_file(path).bytes;
}

int write_output(const std::string& path, const std::string& bytes) {
    ReplacedFile out(path);
    if (!out.open() || !out.write(bytes) || !out.commit()) {
        std::fprintf(stderr, "rate-inspect: %s\n", out.error().c_str());
        return exit_bad_input;
    }
    return 0;
}

// What each command reads from a fault description.
Needs needs_of(Command command) {
    switch (command) {
        case Command::summary:
            return {.times = true, .moment = true};
        case Command::exports:
            return fault_figures_needs;
        default:
            return {};
    }
}

// The description --fault names, checked for what the command needs and
// against the grid in use; nothing after reporting the first mistake in
// it, one line naming the file, the key and what was expected.
std::optional<FaultDescription> load_fault(Options& options) {
    ParsedFault parsed = load_fault_description(*options.fault);
    std::optional<FaultError> error = parsed.error;
    if (!error) error = require(*parsed.description, needs_of(options.command));
    if (!error) error = settle_grid(*parsed.description, options.grid_given, options.shape);
    if (error) {
        std::fprintf(stderr, "%s\n", error->message.c_str());
        return std::nullopt;
    }
    return std::move(parsed.description);
}

// The grid of that shape, loaded from `input`; nothing after reporting why
// not.
std::optional<rate::Grid> load(const std::string& input, rate::GridShape shape) {
    std::optional<rate::Grid> grid = rate::Grid::allocate(shape);
    if (!grid) {
        const double bytes = 8.0 * 2.0 *
                             (static_cast<double>(rate::series_elements(shape)) +
                              static_cast<double>(rate::record_elements(shape)));
        std::fprintf(stderr, "rate-inspect: cannot hold a grid of %d x %d (%.3g GB) in memory\n",
                     shape.nw, shape.nl, bytes / 1e9);
        return std::nullopt;
    }
    const rate::LoadResult loaded = rate::load_rate_file(input.c_str(), *grid);
    if (!loaded.ok()) {
        const std::string text = loaded.open_error == 0 ? file_text(input) : "";
        std::fputs(describe_failure(input.c_str(), loaded, shape, text).c_str(), stderr);
        return std::nullopt;
    }
    return grid;
}

int convert(const Options& options, const rate::Grid& grid) {
    ReplacedFile out(options.output);
    if (!out.open() || !write_converted_tables(grid, out) || !out.commit()) {
        std::fprintf(stderr, "rate-inspect: %s\n", out.error().c_str());
        return exit_bad_input;
    }
    return 0;
}

int check(const Options& options, const rate::Grid& grid) {
    const std::vector<rate::WindowTables> windows = compute_windows(grid);
    const std::string text = file_text(options.input);
    const std::vector<Warning> warnings = find_warnings(text, grid, windows);
    std::string report = render_warnings(options.input, text, warnings);
    if (options.strict && !warnings.empty()) {
        report += "rate-inspect: " + std::to_string(warnings.size()) +
                  (warnings.size() == 1 ? " warning" : " warnings") +
                  ", which --strict counts as errors\n";
    }
    std::fputs(report.c_str(), stderr);
    std::fflush(stderr);
    const int status = write_output("-", describe_success(options.input, grid, windows));
    if (status != 0) return status;
    return options.strict && !warnings.empty() ? exit_bad_input : 0;
}

int summary(const Options& options, const rate::Grid& grid,
            const std::optional<FaultDescription>& fault) {
    const std::vector<rate::WindowTables> windows = compute_windows(grid);
    std::optional<SummaryMoments> moments;
    if (options.rigidity && options.area) {
        // No sample interval: the times and rates stay NaN, and unshown.
        moments = SummaryMoments{
            moment_series(grid, windows,
                          uniform_moment_terms(*options.rigidity, *options.area, grid.shape().nw),
                          NAN),
            false,
            "rigidity " + format("%g", *options.rigidity) + " Pa, subfault area " +
                format("%g", *options.area) + " m2"};
    } else if (fault) {
        moments = SummaryMoments{
            moment_series(grid, windows, moment_terms_of(*fault), fault->sample_interval_s.value()),
            true, "rigidity and subfault size of " + fault->source};
    }
    const std::vector<WindowStats> stats = window_stats(windows);
    if (options.csv) return write_output("-", summary_csv(stats, moments));
    const rate::WindowTables final = final_slip_table(grid);
    FinalSummary totals{peak_in(final, 1), 0.0};
    if (totals.peak.window != 0) totals.peak_rake = final.rake(totals.peak.il, totals.peak.iw);
    return write_output("-", summary_text(stats, moments, totals));
}

int export_model(const Options& options, const rate::Grid& grid,
                 const std::optional<FaultDescription>& description) {
    const std::vector<rate::WindowTables> windows = compute_windows(grid);
    std::optional<FaultFigures> figures;
    if (description) figures = fault_figures(*description, grid, windows);
    const FaultFigures* fault = figures ? &*figures : nullptr;

    ReplacedFile out(options.output);
    if (!out.open()) {
        std::fprintf(stderr, "rate-inspect: %s\n", out.error().c_str());
        return exit_bad_input;
    }
    const ByteWriter write = [&](std::string_view bytes) { return out.write(bytes); };
    bool written = false;
    switch (options.format) {
        case ExportFormat::csv:
            written = write_tidy_csv(grid, windows, fault, write);
            break;
        case ExportFormat::netcdf:
            if (const auto why = write_netcdf(grid, windows, fault, write)) {
                // Not the output's failure: the library could not make the file.
                if (!out.failed()) {
                    out.abort();
                    std::fprintf(stderr, "rate-inspect: cannot write %s: %s\n",
                                 options.output == "-" ? "standard output" : options.output.c_str(),
                                 why->c_str());
                    return exit_bad_input;
                }
            } else {
                written = true;
            }
            break;
        case ExportFormat::srf:
            written = write_srf(
                grid, *fault,
                {.slip = options.one_component ? SrfSlip::one_component : SrfSlip::two_components,
                 .version = options.srf_version_1 ? SrfVersion::v1_0 : SrfVersion::v2_0,
                 .plane = options.srf_plane},
                write);
            break;
        case ExportFormat::fsp:
            written = write_fsp(grid, windows, *fault, write);
            break;
    }
    if (!written || !out.commit()) {
        out.abort();
        std::fprintf(stderr, "rate-inspect: %s\n", out.error().c_str());
        return exit_bad_input;
    }
    return 0;
}

int run(Options options) {
    // A mistake in the description is found before the rate file is read.
    std::optional<FaultDescription> fault;
    if (options.fault) {
        // Without --grid, the description's rows and columns are the grid.
        fault = load_fault(options);
        if (!fault) return exit_bad_usage;
    }
    switch (options.command) {
        case Command::snapshots:
        case Command::final_slip:
        case Command::moment_rate:
            return draw_picture(options, fault, [&] { return load(options.input, options.shape); });
        default:
            break;
    }
    const std::optional<rate::Grid> grid = load(options.input, options.shape);
    if (!grid) return exit_bad_input;
    switch (options.command) {
        case Command::convert:
            return convert(options, *grid);
        case Command::check:
            return check(options, *grid);
        case Command::summary:
            return summary(options, *grid, fault);
        case Command::exports:
            return export_model(options, *grid, fault);
        default:
            break;
    }
    return exit_bad_usage;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Parsed parsed = parse_arguments(std::vector<std::string>(argv + 1, argv + argc));
        switch (parsed.action) {
            case Parsed::Action::help:
            case Parsed::Action::version:
                return write_output("-", parsed.text);
            case Parsed::Action::usage_error:
                std::fputs(parsed.text.c_str(), stderr);
                return exit_bad_usage;
            case Parsed::Action::run:
                break;
        }
        return run(parsed.options);
    } catch (const std::bad_alloc&) {
        std::fputs("rate-inspect: out of memory\n", stderr);
        return exit_bad_input;
    }
}
