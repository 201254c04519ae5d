// rate-inspect: checks a rate file, draws its slip snapshots and summarises
// its time windows, reading it through the converter's own library.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "arguments.hpp"
#include "check.hpp"
#include "model.hpp"
#include "snapshots_svg.hpp"
#include "summary_table.hpp"
#include "window_stats.hpp"

#ifndef RATE_INSPECT_VERSION
#define RATE_INSPECT_VERSION "unknown"
#endif

namespace {

using namespace rate::inspect;

constexpr int exit_bad_input = 1;
constexpr int exit_bad_usage = 2;

bool write_all(std::FILE* f, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), f) == text.size();
}

int write_output(const std::string& path, const std::string& text) {
    if (path == "-") {
        if (write_all(stdout, text) && std::fflush(stdout) == 0) return 0;
        std::fprintf(stderr, "rate-inspect: cannot write standard output: %s\n",
                     std::strerror(errno));
        return exit_bad_input;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        std::fprintf(stderr, "rate-inspect: cannot write %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return exit_bad_input;
    }
    const bool written = write_all(f, text);
    const int saved = errno;
    if (std::fclose(f) != 0 || !written) {
        std::fprintf(stderr, "rate-inspect: cannot write %s: %s\n", path.c_str(),
                     std::strerror(written ? errno : saved));
        return exit_bad_input;
    }
    return 0;
}

int run(const Options& options) {
    std::optional<rate::Grid> allocated = rate::Grid::allocate(rate::fixed_shape);
    if (!allocated) throw std::bad_alloc();
    rate::Grid& grid = *allocated;
    const rate::LoadResult load = rate::load_rate_file(options.input.c_str(), grid);
    if (!load.ok()) {
        const std::string report = describe_failure(options.input.c_str(), load, grid.shape());
        std::fputs(report.c_str(), stderr);
        return exit_bad_input;
    }
    const std::vector<rate::WindowTables> windows = compute_windows(grid);
    switch (options.command) {
        case Command::check:
            return write_output("-", describe_success(options.input, grid, windows));
        case Command::snapshots:
            return write_output(options.output, render_snapshots(windows, options.input));
        case Command::summary: {
            std::optional<MomentInputs> moment;
            if (options.rigidity && options.area)
                moment = MomentInputs{*options.rigidity, *options.area};
            const std::vector<WindowStats> stats = window_stats(windows);
            return write_output(
                "-", options.csv ? summary_csv(stats, moment) : summary_text(stats, moment));
        }
    }
    return exit_bad_usage;
}

}  // namespace

int main(int argc, char** argv) {
    const Parsed parsed = parse_arguments(std::vector<std::string>(argv + 1, argv + argc));
    switch (parsed.action) {
        case Parsed::Action::help:
            std::fputs(help_text, stdout);
            return 0;
        case Parsed::Action::version:
            std::puts("rate-inspect " RATE_INSPECT_VERSION);
            return 0;
        case Parsed::Action::usage_error:
            std::fprintf(stderr, "rate-inspect: %s\n%s", parsed.error.c_str(), usage_text);
            return exit_bad_usage;
        case Parsed::Action::run:
            break;
    }
    try {
        return run(parsed.options);
    } catch (const std::bad_alloc&) {
        std::fputs("rate-inspect: out of memory\n", stderr);
        return exit_bad_input;
    }
}
