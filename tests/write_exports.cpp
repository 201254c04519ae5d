// Writes the exports of a rate file, for exports_client_test.py and
// exchange_reader_test.py to load until rate-inspect has an export command
// of its own:
//
//     write_exports RATE_FILE FAULT.toml OUT
//
// writes OUT.csv and OUT.nc (with the description), OUT-plain.csv and
// OUT-plain.nc (without), OUT.srf (two components), OUT-one.srf (one
// component per point) and OUT.fsp.

#include <cstdio>
#include <string>

#include "fault_description.hpp"
#include "fault_figures.hpp"
#include "fsp_export.hpp"
#include "model.hpp"
#include "netcdf_export.hpp"
#include "srf_export.hpp"
#include "tidy_csv.hpp"

namespace {

using namespace rate::inspect;

// `export_to` calls its writer with the bytes of one export.
template <class Export>
bool write_file(const std::string& path, Export export_to) {
    // The file is closed whether or not writing succeeded, and both steps must succeed, with one
    // message for either failure. The writer reports failure as soon as fwrite takes fewer bytes
    // than it was given.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = export_to([&](std::string_view bytes) {
        return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    });
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) std::fprintf(stderr, "write_exports: cannot write %s\n", path.c_str());
    return written && closed;
}

}  // namespace

int main(int argc, char** argv) {
    // The program exits 2 for usage and description errors, and 1 for failures to read or write.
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
    // Both checks run before the loop. Only the first that found a problem is reported, so a grid
    // disagreement shows only when require passed.
    for (const auto& error : {require(description, fault_figures_needs),
                              check_grid_agrees(description, description.grid)}) {
        if (error) {
            std::fprintf(stderr, "%s\n", error->message.c_str());
            return 2;
        }
    }
    // The grid takes the description's shape before the rate file is read into it.
    rate::Grid grid = rate::Grid::allocate(description.grid).value();
    if (!rate::load_rate_file(argv[1], grid).ok()) {
        std::fprintf(stderr, "write_exports: cannot read %s\n", argv[1]);
        return 1;
    }
    // The windows and fault figures are computed once and shared by every export.
    const auto windows = compute_windows(grid);
    const FaultFigures fault = fault_figures(description, grid, windows);
    const std::string out = argv[3];
    // The first pass uses the fault figures and writes OUT.csv and OUT.nc. The second passes null
    // and writes OUT-plain.csv and OUT-plain.nc. The cast gives the list a single pointer type.
    for (const FaultFigures* f : {&fault, static_cast<const FaultFigures*>(nullptr)}) {
        const std::string stem = f != nullptr ? out : out + "-plain";
        if (!write_file(stem + ".csv", [&](const ByteWriter& write) {
                return write_tidy_csv(grid, windows, f, write);
            }))
            return 1;
        if (const auto error = write_netcdf(stem + ".nc", grid, windows, f)) {
            std::fprintf(stderr, "%s\n", error->c_str());
            return 1;
        }
    }
    // && stops at the first failed file, so the exchange files after it aren't written.
    const bool exchange =
        write_file(out + ".srf",
                   [&](const ByteWriter& write) {
                       return write_srf(grid, fault, SrfSlip::two_components, write);
                   }) &&
        write_file(out + "-one.srf",
                   [&](const ByteWriter& write) {
                       return write_srf(grid, fault, SrfSlip::one_component, write);
                   }) &&
        write_file(out + ".fsp",
                   [&](const ByteWriter& write) { return write_fsp(grid, windows, fault, write); });
    if (!exchange) return 1;
    // The summary prints with %.6e and %.4f for reading. The line after repeats the final-slip
    // moment with 17 significant digits, enough to read back as the same double.
    const MomentRatePeak peak = peak_moment_rate(fault.moments);
    std::printf("M0 %.6e N m, Mw %.4f, moment of the final slip %.6e N m\n", fault.moments.total_nm,
                fault.moments.mw, fault.moments.final_slip_moment_nm);
    // Every digit, for exchange_reader_test.py --final-slip-moment.
    std::printf("moment of the final slip %.17g N m\n", fault.moments.final_slip_moment_nm);
    std::printf("peak moment rate %.6e N m/s in window %d at %g s\n", peak.rate_nm_s, peak.window,
                peak.time_s);
    return 0;
}
