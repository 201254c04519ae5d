#pragma once
// Where a map of the grid stands on the page: the cells' corner and size,
// in layout units. The cells are drawn as one image, a pixel a cell, so
// neighbouring cells meet without a seam in any format at any size; with a
// fault description their sides keep the subfaults' length to width.

#include <cstdint>
#include <optional>
#include <string>

#include "figures/contour_lines.hpp"
#include "figures/figure_canvas.hpp"
#include "figures/picture_style.hpp"
#include "model/quantities.hpp"

namespace rate::inspect {

struct MapFrame {
    GridShape shape{0, 0};
    double x = 0.0;  // left edge of column L1
    double y = 0.0;  // top edge of row W1
    double cell_w = 1.0;
    double cell_h = 1.0;

    [[nodiscard]] double width() const noexcept { return shape.nl * cell_w; }
    [[nodiscard]] double height() const noexcept { return shape.nw * cell_h; }
    [[nodiscard]] Box box() const noexcept { return {x, y, width(), height()}; }
    [[nodiscard]] Box cell(std::int32_t il, std::int32_t iw) const noexcept {
        return {x + (il - 1) * cell_w, y + (iw - 1) * cell_h, cell_w, cell_h};
    }
    [[nodiscard]] double px(double cells) const noexcept { return x + cells * cell_w; }
    [[nodiscard]] double py(double cells) const noexcept { return y + cells * cell_h; }
};

// A map that would be thinner than it may be is drawn thicker across its
// short side: then its cells are not to scale.
enum class Stretch { none, down_dip, along_strike };

struct CellSize {
    double w;
    double h;
    Stretch stretched = Stretch::none;
};

// "" for none, else a sentence for a caption: " Not to scale: the maps are
// stretched down dip."
std::string stretch_note(Stretch stretch, const char* maps);

// The largest cells for which a map of `shape` fits `width` x `height`
// units, keeping the subfaults' length to width (square without a
// geometry); but neither side of the map below `thinnest` (nor beyond the
// room there is). The map's sides are whole units where they are longer
// than one, so that its frame's lines fall on whole pixels at a pixel a unit.
CellSize fit_cells(GridShape shape, const std::optional<FaultGeometry>& geometry, double width,
                   double height, double thinnest);

// Why a map of `cell` printed at `unit_pt` cannot be drawn, or nothing.
std::optional<std::string> cell_size_problem(GridShape shape, CellSize cell, double unit_pt);

// The hypocentre's star over a cell of `cell_w` x `cell_h`: a small cell lies
// whole within the clear middle of a star drawn around it, up to three times
// `radius`; a larger cell shows around a star of `radius`.
double star_radius_for(double cell_w, double cell_h, double radius);

}  // namespace rate::inspect
