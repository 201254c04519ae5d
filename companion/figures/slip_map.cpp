#include "figures/slip_map.hpp"

#include <algorithm>
#include <array>
#include <cmath>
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
    const int side = std::min(frame.cell_w, frame.cell_h);
    const int block = std::max(1, static_cast<int>(std::ceil(spacing / side)));
    return {top, 0.9 * block * side, block};
}

double arrow_length(const ArrowScale& scale, double slip) noexcept {
    return std::min(slip, scale.top) / scale.top * scale.max_length;
}

void draw_slip_cells(Canvas& canvas, const MapFrame& frame, const SubfaultField& slip, double top) {
    cairo_t* cr = canvas.cr();
    // The zero colour as background; then one path per colour, holding runs
    // of equal colour along a row, which keeps SVG and PDF files small.
    canvas.fill(frame.box(), viridis(0));
    std::array<std::vector<Box>, colour_levels> runs;
    std::vector<Box> not_finite;
    for (std::int32_t iw = 1; iw <= slip.shape.nw; ++iw) {
        std::int32_t il = 1;
        while (il <= slip.shape.nl) {
            const double v = slip.at(il, iw);
            if (!std::isfinite(v)) {
                not_finite.push_back(frame.cell(il, iw));
                ++il;
                continue;
            }
            const int level = colour_level(v, top);
            std::int32_t end = il + 1;
            while (end <= slip.shape.nl && std::isfinite(slip.at(end, iw)) &&
                   colour_level(slip.at(end, iw), top) == level) {
                ++end;
            }
            if (level > 0) {
                Box run = frame.cell(il, iw);
                run.w = (end - il) * frame.cell_w;
                runs[static_cast<std::size_t>(level)].push_back(run);
            }
            il = end;
        }
    }
    for (int level = 1; level < colour_levels; ++level) {
        const std::vector<Box>& boxes = runs[static_cast<std::size_t>(level)];
        if (boxes.empty()) continue;
        for (const Box& b : boxes)
            cairo_rectangle(cr, b.x, b.y, b.w, b.h);
        set_colour(cr, viridis(level));
        cairo_fill(cr);
    }
    for (const Box& b : not_finite)
        canvas.not_finite_mark(b);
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
    canvas.star(cell.x + cell.w / 2, cell.y + cell.h / 2, radius);
}

}  // namespace rate::inspect
