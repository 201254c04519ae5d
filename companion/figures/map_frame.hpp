#pragma once
// Where a map of the grid stands on the page: the cells' corner and size.
// Cells have whole-pixel sides, so neighbouring cells meet without a seam
// in any format; with a fault description their sides keep the subfaults'
// length to width.

#include <cstdint>
#include <optional>

#include "figures/contour_lines.hpp"
#include "figures/figure_canvas.hpp"
#include "model/quantities.hpp"

namespace rate::inspect {

struct MapFrame {
    GridShape shape{0, 0};
    double x = 0.0;  // left edge of column L1
    double y = 0.0;  // top edge of row W1
    int cell_w = 1;
    int cell_h = 1;

    [[nodiscard]] double width() const noexcept { return shape.nl * cell_w; }
    [[nodiscard]] double height() const noexcept { return shape.nw * cell_h; }
    [[nodiscard]] Box box() const noexcept { return {x, y, width(), height()}; }
    [[nodiscard]] Box cell(std::int32_t il, std::int32_t iw) const noexcept {
        return {x + (il - 1) * cell_w, y + (iw - 1) * cell_h, static_cast<double>(cell_w),
                static_cast<double>(cell_h)};
    }
    [[nodiscard]] double px(double cells) const noexcept { return x + cells * cell_w; }
    [[nodiscard]] double py(double cells) const noexcept { return y + cells * cell_h; }
};

struct CellSize {
    int w;
    int h;
};

// Cells as large as fit the map's longer side in `target` px, each side
// between `smallest` and `largest` px.
CellSize cell_size_for(GridShape shape, const std::optional<FaultGeometry>& geometry, double target,
                       int smallest, int largest);

}  // namespace rate::inspect
