// Writes both exports of a rate file, with and without a fault description,
// for exports_client_test.py to load until rate-inspect has an export
// command of its own:
//
//     write_exports RATE_FILE FAULT.toml OUT
//
// writes OUT.csv and OUT.nc (with the description) and OUT-plain.csv and
// OUT-plain.nc (without).

#include <cstdio>
#include <string>

#include "fault_description.hpp"
#include "fault_figures.hpp"
#include "model.hpp"
#include "netcdf_export.hpp"
#include "tidy_csv.hpp"

namespace {

using namespace rate::inspect;

bool write_csv(const std::string& path, const rate::Grid& grid,
               const std::vector<rate::WindowTables>& windows, const FaultFigures* fault) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = write_tidy_csv(grid, windows, fault, [&](std::string_view bytes) {
        return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    });
    return std::fclose(f) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: write_exports RATE_FILE FAULT.toml OUT\n", stderr);
        return 2;
    }
    const ParsedFault parsed = load_fault_description(argv[2]);
    if (!parsed.description) {
        std::fprintf(stderr, "%s\n", parsed.error->message.c_str());
        return 2;
    }
    const FaultDescription& description = *parsed.description;
    for (const auto& error : {require(description, fault_figures_needs),
                              check_grid_agrees(description, description.grid)}) {
        if (error) {
            std::fprintf(stderr, "%s\n", error->message.c_str());
            return 2;
        }
    }
    rate::Grid grid = rate::Grid::allocate(description.grid).value();
    if (!rate::load_rate_file(argv[1], grid).ok()) {
        std::fprintf(stderr, "write_exports: cannot read %s\n", argv[1]);
        return 1;
    }
    const auto windows = compute_windows(grid);
    const FaultFigures fault = fault_figures(description, grid, windows);
    const std::string out = argv[3];
    for (const FaultFigures* f : {&fault, static_cast<const FaultFigures*>(nullptr)}) {
        const std::string stem = f != nullptr ? out : out + "-plain";
        if (!write_csv(stem + ".csv", grid, windows, f)) {
            std::fprintf(stderr, "write_exports: cannot write %s.csv\n", stem.c_str());
            return 1;
        }
        if (const auto error = write_netcdf(stem + ".nc", grid, windows, f)) {
            std::fprintf(stderr, "%s\n", error->c_str());
            return 1;
        }
    }
    const MomentRatePeak peak = peak_moment_rate(fault.moments);
    std::printf("M0 %.6e N m, Mw %.4f, moment of the final slip %.6e N m\n", fault.moments.total_nm,
                fault.moments.mw, fault.moments.final_slip_moment_nm);
    std::printf("peak moment rate %.6e N m/s in window %d at %g s\n", peak.rate_nm_s, peak.window,
                peak.time_s);
    return 0;
}
