#pragma once
// What the pictures are drawn from, as plain data that the companion's model
// fills in: nothing here is computed from a rate file.
//
// Maps are seen from the hanging wall: column L1 at the left, running along
// strike to the right; row W1 (the top edge) at the top, running down dip.
// Rake 0 points along strike (right) and rake 90 up dip (up).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <rate/grid.hpp>
#include <string>
#include <vector>

#include "model/fault_geometry.hpp"

namespace rate::inspect {

// One value per subfault, row W outer and column L inner, W1 L1 first:
// values[(iw - 1) * nl + (il - 1)].
struct SubfaultValues {
    GridShape shape{0, 0};
    std::vector<double> values;

    [[nodiscard]] double at(std::int32_t iw, std::int32_t il) const noexcept {
        return values[static_cast<std::size_t>(iw - 1) * static_cast<std::size_t>(shape.nl) +
                      static_cast<std::size_t>(il - 1)];
    }
    // Zeros over `shape`.
    static SubfaultValues zeros(GridShape shape);
};

// Slip (m) and rake (degrees) of every subfault: one window's tables, or the
// final slip and final rake.
struct SlipRakeMap {
    SubfaultValues slip;
    SubfaultValues rake;
};

// A copy of one window's tables.
SlipRakeMap slip_rake_map(const WindowTables& tables);

// A subfault by its row and column, 1-based: where the hypocentre is.
struct SubfaultIndex {
    std::int32_t w = 1;
    std::int32_t l = 1;
};

// The moment-rate function, one value per window, window 1 first.
struct MomentRateSeries {
    std::vector<double> time_s;
    std::vector<double> rate_nm_s;
    double m0_nm = 0.0;
    double mw = 0.0;
};

}  // namespace rate::inspect
