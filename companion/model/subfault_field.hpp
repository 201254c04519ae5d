#pragma once
// One value per subfault, row W outer and column L inner from W1 L1, read
// (il, iw) as the tables are: a final slip, a rake, an onset time, a depth.

#include <cstddef>
#include <cstdint>
#include <rate/grid.hpp>
#include <vector>

namespace rate::inspect {

// A subfault by its row and column, 1-based: where the hypocentre is.
struct SubfaultIndex {
    std::int32_t w = 1;
    std::int32_t l = 1;
};

struct SubfaultField {
    GridShape shape{0, 0};
    std::vector<double> values;

    [[nodiscard]] static std::size_t cell(GridShape shape, std::int32_t il,
                                          std::int32_t iw) noexcept {
        return static_cast<std::size_t>(iw - 1) * static_cast<std::size_t>(shape.nl) +
               static_cast<std::size_t>(il - 1);
    }
    [[nodiscard]] double at(std::int32_t il, std::int32_t iw) const noexcept {
        return values[cell(shape, il, iw)];
    }
    double& at(std::int32_t il, std::int32_t iw) noexcept { return values[cell(shape, il, iw)]; }

    // Zeros over `shape`.
    static SubfaultField zeros(GridShape shape) {
        return {shape,
                std::vector<double>(
                    static_cast<std::size_t>(shape.nw) * static_cast<std::size_t>(shape.nl), 0.0)};
    }
};

}  // namespace rate::inspect
