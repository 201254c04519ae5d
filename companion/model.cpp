#include "model.hpp"

#include <new>
#include <optional>
#include <rate/slip_rake.hpp>
#include <utility>

namespace rate::inspect {

std::vector<WindowTables> compute_windows(const Grid& grid) {
    const double pi = compute_pi();
    std::vector<WindowTables> windows;
    windows.reserve(window_count);
    for (std::int32_t k = 2; k <= window_count + 1; ++k) {
        std::optional<WindowTables> tables = WindowTables::allocate(grid.shape());
        if (!tables) throw std::bad_alloc();
        windows.push_back(std::move(*tables));
        compute_slip_rake(grid, k, pi, windows.back());
    }
    return windows;
}

}  // namespace rate::inspect
