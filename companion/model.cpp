#include "model.hpp"

#include "input_unit.hpp"
#include "slip_rake.hpp"

namespace rate::inspect {

LoadResult load_rate_file(const char* path, Grid& grid) {
    InputUnit input;
    LoadResult result;
    result.open_error = input.open(path);
    if (result.open_error != 0) return result;
    result.read = read_rate_file(input, grid);
    input.close();
    return result;
}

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
