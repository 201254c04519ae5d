/*
 * Builds grids of per-subfault values: zeros of a given shape, and a copy of one window's slip and
 * rake tables.
 */
#include "figures/figure_inputs.hpp"

namespace rate::inspect {

SubfaultValues SubfaultValues::zeros(GridShape shape) {
    return {shape,
            std::vector<double>(
                static_cast<std::size_t>(shape.nw) * static_cast<std::size_t>(shape.nl), 0.0)};
}

SlipRakeMap slip_rake_map(const WindowTables& tables) {
    const GridShape shape = tables.shape();
    SlipRakeMap map{SubfaultValues::zeros(shape), SubfaultValues::zeros(shape)};
    // i advances with il innermost, matching at(): with nl = 3, W2 L1 lands at index 3.
    std::size_t i = 0;
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        for (std::int32_t il = 1; il <= shape.nl; ++il, ++i) {
            map.slip.values[i] = tables.slip(il, iw);
            map.rake.values[i] = tables.rake(il, iw);
        }
    }
    return map;
}

}  // namespace rate::inspect
