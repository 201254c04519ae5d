/*
 * Builds each time window's slip and rake tables, and the final slip, from the converter's Grid,
 * where window n sits at index k = n + 1. compute_windows computes one table per window, in order,
 * through the converter's compute_slip_rake. final_slip sums the halved components of every
 * window, and direction_of turns the sums into a rake; final_slip_table applies final_slip to
 * every subfault.
 */
#include "model.hpp"

#include <cmath>
#include <new>
#include <optional>
#include <rate/slip_rake.hpp>
#include <utility>

namespace rate::inspect {

std::vector<WindowTables> compute_windows(const Grid& grid) {
    const double pi = compute_pi();
    std::vector<WindowTables> windows;
    windows.reserve(window_count);
    // Grid indices 2 to window_count + 1, so windows[0] holds window 1.
    for (std::int32_t k = 2; k <= window_count + 1; ++k) {
        std::optional<WindowTables> tables = WindowTables::allocate(grid.shape());
        // A table that cannot be allocated ends the call with bad_alloc rather than a shorter
        // vector.
        if (!tables) throw std::bad_alloc();
        windows.push_back(std::move(*tables));
        compute_slip_rake(grid, k, pi, windows.back());
    }
    return windows;
}

double direction_of(double u35, double u125) noexcept {
    const double rake = 35.0 + std::atan2(u125, u35) * 180.0 / compute_pi();
    // 35 + atan2 lies in (-145, 215], so only values past 180 need wrapping. u35 = -1, u125 = 0
    // gives 35 + 180 = 215, and so -145.
    return rake > 180.0 ? rake - 360.0 : rake;
}

FinalSlip final_slip(const Grid& grid, std::int32_t il, std::int32_t iw) noexcept {
    double u35 = 0.0;
    double u125 = 0.0;
    for (std::int32_t k = 2; k <= window_count + 1; ++k) {
        u35 += grid.slp35(k, il, iw) / 2.0;
        u125 += grid.slp125(k, il, iw) / 2.0;
    }
    return {std::hypot(u35, u125), direction_of(u35, u125)};
}

WindowTables final_slip_table(const Grid& grid) {
    std::optional<WindowTables> allocated = WindowTables::allocate(grid.shape());
    if (!allocated) throw std::bad_alloc();
    WindowTables table = std::move(*allocated);
    const GridShape shape = grid.shape();
    // Rows iw and columns il are both counted from 1, as the Grid and table accessors take them.
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        for (std::int32_t il = 1; il <= shape.nl; ++il) {
            const FinalSlip f = final_slip(grid, il, iw);
            table.slip(il, iw) = f.slip;
            table.rake(il, iw) = f.rake;
        }
    }
    return table;
}

}  // namespace rate::inspect
