#include "figures/slip_map.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "figures/colour_map.hpp"
#include "figures/rake_arrows.hpp"

namespace rate::inspect {

ColourScale colour_scale(std::span<const SubfaultField* const> maps, std::optional<double> max) {
    ColourScale scale;
    scale.fixed = max && std::isfinite(*max) && *max > 0.0;
    double largest = 0.0;
    for (const SubfaultField* map : maps) {
        for (double v : map->values) {
            if (!std::isfinite(v)) {
                ++scale.not_finite;
            } else {
                largest = std::max(largest, v);
                if (scale.fixed && v > *max) ++scale.above;
            }
        }
    }
    if (scale.fixed) {
        scale.top = *max;
        scale.empty = false;
    } else if (largest > 0.0) {
        scale.top = largest;
        scale.empty = false;
    }
    return scale;
}

ArrowScale arrow_scale_for(const MapFrame& frame, double top, double spacing) {
    const double side = std::min(frame.cell_w, frame.cell_h);
    // A block never spans more than the grid; the count is checked before
    // it becomes an integer.
    const double largest = std::max(frame.shape.nw, frame.shape.nl);
    const double blocks = side > 0.0 ? std::min(std::ceil(spacing / side), largest) : largest;
    const int block = std::max(1, static_cast<int>(blocks));
    return {top, std::min(0.9 * block * side, longest_arrow), block};
}

double arrow_length(const ArrowScale& scale, double slip) noexcept {
    return std::min(slip, scale.top) / scale.top * scale.max_length;
}

void draw_slip_cells(Canvas& canvas, const MapFrame& frame, const SubfaultField& slip, double top) {
    cairo_t* cr = canvas.cr();
    // One pixel a cell, scaled up with sharp edges: no seam between cells in
    // any format, and a file that grows with the grid, not with its drawing.
    const GridShape shape = slip.shape;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, shape.nl, shape.nw);
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        unsigned char* data = cairo_image_surface_get_data(image);
        const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(image));
        for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + (iw - 1) * stride);
            for (std::int32_t il = 1; il <= shape.nl; ++il) {
                const double v = slip.at(il, iw);
                const Rgb c = std::isfinite(v) ? viridis(colour_level(v, top)) : not_finite_grey;
                row[il - 1] = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
            }
        }
        cairo_surface_mark_dirty(image);
        cairo_save(cr);
        cairo_translate(cr, frame.x, frame.y);
        cairo_scale(cr, frame.cell_w, frame.cell_h);
        cairo_set_source_surface(cr, image, 0.0, 0.0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, 0.0, 0.0, shape.nl, shape.nw);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(image);
    // Crossed where a cross can be seen; smaller cells are grey alone.
    if (std::min(frame.cell_w, frame.cell_h) >= 4.0) {
        for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
            for (std::int32_t il = 1; il <= shape.nl; ++il) {
                if (!std::isfinite(slip.at(il, iw))) canvas.not_finite_mark(frame.cell(il, iw));
            }
        }
    }
    canvas.mark_data(frame.box());
}

void draw_rake_arrows(Canvas& canvas, const MapFrame& frame, const SlipRakeField& map,
                      const ArrowScale& scale) {
    cairo_t* cr = canvas.cr();
    const double radians = std::numbers::pi / 180.0;
    constexpr double width = 1.2;
    // Light arrows on dark cells, dark on light; each kind one path of
    // shafts and one of heads.
    struct Shape {
        double x0, y0, x1, y1;
    };
    std::array<std::vector<Shape>, 2> kinds;  // 0 white, 1 black
    for (const RakeArrow& a : rake_arrows(map, scale.block)) {
        if (!(a.slip >= arrow_share * scale.top)) continue;
        const double length = arrow_length(scale, a.slip);
        const double dx = std::cos(a.rake_deg * radians) * length;
        const double dy = -std::sin(a.rake_deg * radians) * length;
        const double cx = frame.px(a.centre.x);
        const double cy = frame.py(a.centre.y);
        const bool dark = colour_level(a.slip, scale.top) >= dark_arrow_level;
        kinds[dark ? 1 : 0].push_back({cx - dx / 2, cy - dy / 2, cx + dx / 2, cy + dy / 2});
    }
    cairo_save(cr);
    // An arrow never leaves its map.
    const Box box = frame.box();
    cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_clip(cr);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (int k = 0; k < 2; ++k) {
        if (kinds[k].empty()) continue;
        set_colour(cr, k == 1 ? black : white);
        for (const Shape& s : kinds[k])
            add_arrow_shaft(cr, s.x0, s.y0, s.x1, s.y1, width);
        cairo_stroke(cr);
        for (const Shape& s : kinds[k])
            add_arrow_head(cr, s.x0, s.y0, s.x1, s.y1, width);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void draw_hypocentre(Canvas& canvas, const MapFrame& frame, SubfaultIndex hypocentre,
                     double radius) {
    // Outside the grid it would stand on the axes; the fault description's
    // check refuses such a hypocentre, so here it is only left out.
    if (hypocentre.w < 1 || hypocentre.w > frame.shape.nw || hypocentre.l < 1 ||
        hypocentre.l > frame.shape.nl)
        return;
    const Box cell = frame.cell(hypocentre.l, hypocentre.w);
    canvas.star(cell.x + cell.w / 2, cell.y + cell.h / 2, star_radius_for(cell.w, cell.h, radius));
}

}  // namespace rate::inspect
