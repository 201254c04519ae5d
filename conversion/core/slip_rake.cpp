#include <cmath>
#include <rate/slip_rake.hpp>

namespace rate {

double compute_pi() noexcept {
    return std::atan(1.0) * 4.0;
}

double slip_of(double s35, double s125) noexcept {
    return std::sqrt(s35 * s35 + s125 * s125) / 2.0;
}

double rake_of(double s35, double s125, double pi) noexcept {
    if (s35 == 0.0) return 90.0;
    return std::atan(s125 / s35) * 180.0 / pi + 35.0;
}

void compute_slip_rake(const Grid& grid, std::int32_t k, double pi, WindowTables& tables) noexcept {
    compute_slip_rake(grid, k, pi, std::span<WindowTables>(&tables, 1));
}

void compute_slip_rake(const Grid& grid, std::int32_t first_k, double pi,
                       std::span<WindowTables> tables) noexcept {
    const GridShape shape = grid.shape();
    // A row of the grid at a time, each table's row in one run of columns:
    // the row's lines of samples, read once from memory, serve every table
    // of the block from the cache.
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        std::int32_t k = first_k;
        for (WindowTables& t : tables) {
            double* const slip = &t.slip(1, iw);
            double* const rake = &t.rake(1, iw);
            for (std::int32_t il = 1; il <= shape.nl; ++il) {
                const double s35 = grid.slp35(k, il, iw);
                const double s125 = grid.slp125(k, il, iw);
                slip[il - 1] = slip_of(s35, s125);
                rake[il - 1] = rake_of(s35, s125, pi);
            }
            ++k;
        }
    }
}

}  // namespace rate
