/*
 * Reduces a slip and rake map to arrows, stepping over the grid in blocks and summing the slip
 * vectors of each block's finite members. Each arrow's length is the mean vector's magnitude and
 * its rake is the vector's angle in degrees.
 */
#include "figures/rake_arrows.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rate::inspect {

std::vector<RakeArrow> rake_arrows(const SlipRakeField& map, int block) {
    std::vector<RakeArrow> arrows;
    const GridShape shape = map.slip.shape;
    const double radians = std::numbers::pi / 180.0;
    for (std::int32_t w0 = 1; w0 <= shape.nw; w0 += block) {
        // Clipped at the grid's edge, so the last block may be narrower than block.
        const std::int32_t w1 = std::min(shape.nw, w0 + block - 1);
        for (std::int32_t l0 = 1; l0 <= shape.nl; l0 += block) {
            const std::int32_t l1 = std::min(shape.nl, l0 + block - 1);
            double sx = 0.0;
            double sy = 0.0;
            int members = 0;
            for (std::int32_t iw = w0; iw <= w1; ++iw) {
                for (std::int32_t il = l0; il <= l1; ++il) {
                    const double slip = map.slip.at(il, iw);
                    const double rake = map.rake.at(il, iw);
                    if (!std::isfinite(slip) || !std::isfinite(rake)) continue;
                    sx += slip * std::cos(rake * radians);
                    sy += slip * std::sin(rake * radians);
                    ++members;
                }
            }
            if (members == 0) continue;
            sx /= members;
            sy = sy / members + 0.0;  // -0 would point the arrow at -180
            // Centres are in cell-edge coordinates, where cell il spans il - 1 to il: a block of
            // columns 1 to 2 is centred at 1.0, and a lone column 5 at 4.5.
            arrows.push_back({{(l0 - 1 + l1) / 2.0, (w0 - 1 + w1) / 2.0},
                              std::hypot(sx, sy),
                              std::atan2(sy, sx) / radians});
        }
    }
    return arrows;
}

}  // namespace rate::inspect
