#include "model.hpp"

#include "slip_rake.hpp"

namespace rate::inspect {

std::vector<WindowTables> compute_windows(const Grid& grid) {
    const double pi = compute_pi();
    std::vector<WindowTables> windows;
    windows.reserve(window_count);
    for (std::int32_t k = 2; k <= window_count + 1; ++k) {
        windows.emplace_back(grid.shape());
        compute_slip_rake(grid, k, pi, windows.back());
    }
    return windows;
}

}  // namespace rate::inspect
