// rate-inspect: converts a rate file for a grid of any shape, checks it,
// summarises its time windows and draws its pictures, reading it through
// the converter's own library.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <rate/rate_file_load.hpp>
#include <string>
#include <vector>

#include "arguments.hpp"
#include "check.hpp"
#include "convert.hpp"
#include "model.hpp"
#include "output_file.hpp"
#include "picture_command.hpp"
#include "summary_table.hpp"
#include "warnings.hpp"
#include "window_stats.hpp"

namespace {

using namespace rate::inspect;

// The file's bytes for the warnings and hints; empty when it cannot be read,
// which the load reports in its own words.
std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int write_output(const std::string& path, const std::string& bytes) {
    OutputFile out(path);
    if (!out.open() || !out.write(bytes) || !out.commit()) {
        std::fprintf(stderr, "rate-inspect: %s\n", out.error().c_str());
        return exit_bad_input;
    }
    return 0;
}

// The grid of the options' shape, loaded from the input; nothing after
// reporting why not.
std::optional<rate::Grid> load(const Options& options) {
    const rate::GridShape shape = options.shape;
    std::optional<rate::Grid> grid = rate::Grid::allocate(shape);
    if (!grid) {
        const double bytes = 8.0 * 2.0 *
                             (static_cast<double>(rate::series_elements(shape)) +
                              static_cast<double>(rate::record_elements(shape)));
        std::fprintf(stderr, "rate-inspect: cannot hold a grid of %d x %d (%.3g GB) in memory\n",
                     shape.nw, shape.nl, bytes / 1e9);
        return std::nullopt;
    }
    const rate::LoadResult loaded = rate::load_rate_file(options.input.c_str(), *grid);
    if (!loaded.ok()) {
        const std::string text = loaded.open_error == 0 ? file_text(options.input) : "";
        std::fputs(describe_failure(options.input.c_str(), loaded, shape, text).c_str(), stderr);
        return std::nullopt;
    }
    return grid;
}

int convert(const Options& options, const rate::Grid& grid) {
    OutputFile out(options.output);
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

int summary(const Options& options, const rate::Grid& grid) {
    const std::vector<rate::WindowTables> windows = compute_windows(grid);
    std::optional<MomentInputs> moment;
    if (options.rigidity && options.area) moment = MomentInputs{*options.rigidity, *options.area};
    const std::vector<WindowStats> stats = window_stats(windows);
    if (options.csv) return write_output("-", summary_csv(stats, moment));
    const rate::WindowTables final = final_slip_table(grid);
    const rate::GridShape shape = grid.shape();
    FinalSummary totals{peak_in(final, 1), 0.0, 0.0};
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        for (std::int32_t il = 1; il <= shape.nl; ++il)
            totals.slip_sum += final.slip(il, iw);
    }
    if (totals.peak.window != 0) totals.peak_rake = final.rake(totals.peak.il, totals.peak.iw);
    return write_output("-", summary_text(stats, moment, totals));
}

int run(const Options& options) {
    switch (options.command) {
        case Command::snapshots:
        case Command::final_slip:
        case Command::moment_rate:
            return draw_picture(options, [&] { return load(options); });
        default:
            break;
    }
    const std::optional<rate::Grid> grid = load(options);
    if (!grid) return exit_bad_input;
    switch (options.command) {
        case Command::convert:
            return convert(options, *grid);
        case Command::check:
            return check(options, *grid);
        case Command::summary:
            return summary(options, *grid);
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
