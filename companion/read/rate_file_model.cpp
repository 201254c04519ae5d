/*
 * Builds, from one rate grid, both the inspector's kinematic model and the converter's own
 * per-window slip and rake tables, window for window, so the two can be compared.
 */
#include "read/rate_file_model.hpp"

#include <new>
#include <optional>
#include <rate/slip_rake.hpp>
#include <utility>

namespace rate::inspect {

KinematicModel rate_file_model(const Grid& grid, std::string name) {
    const GridShape shape = grid.shape();
    // Component 1 of every subfault lies along rate_file_rake1_deg, so the 35 and 125 samples map
    // straight onto components 1 and 2.
    KinematicModel model(shape, window_count, rate_file_rake1_deg);
    model.name = std::move(name);
    for (std::int32_t n = 1; n <= window_count; ++n) {
        const std::int32_t k = sample_of_window(n);
        for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
            for (std::int32_t il = 1; il <= shape.nl; ++il) {
                model.slip1(n, il, iw) = grid.slp35(k, il, iw) / 2.0;
                model.slip2(n, il, iw) = grid.slp125(k, il, iw) / 2.0;
            }
        }
    }
    return model;
}

std::vector<WindowTables> rate_file_tables(const Grid& grid) {
    const double pi = compute_pi();
    std::vector<WindowTables> windows;
    windows.reserve(window_count);
    for (std::int32_t n = 1; n <= window_count; ++n) {
        std::optional<WindowTables> tables = WindowTables::allocate(grid.shape());
        // A failed allocation surfaces as std::bad_alloc, the same as when the model cannot be
        // held.
        if (!tables) throw std::bad_alloc();
        compute_slip_rake(grid, sample_of_window(n), pi, *tables);
        windows.push_back(std::move(*tables));
    }
    return windows;
}

}  // namespace rate::inspect
