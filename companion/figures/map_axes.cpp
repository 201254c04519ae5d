/*
 * Builds the tick sets and titles of a map's axes from a MapFrame and an optional FaultGeometry,
 * then draws the frame, ticks, labels and side titles with cairo. With a geometry, map_axes makes
 * kilometre ticks through distance_ticks and spaced_ticks; without one, it makes cell-number ticks
 * through index_ticks. It also stores the widths of the down and depth labels, so left_band and
 * right_band can reserve room before anything is drawn. draw_map_axes hands the ticks to
 * draw_framed_ticks, and draw_side_titles relies on right_band, so it needs those widths measured
 * first.
 */
#include "figures/map_axes.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "figures/axis_ticks.hpp"

namespace rate::inspect {

namespace {

constexpr double horizontal_spacing = 12.0;  // between neighbouring labels, units
// Added to a label's height when ticks stand one above another; spaced_ticks takes its own
// vertical spacing as a parameter, which shadows this constant inside it.
constexpr double vertical_spacing = 4.0;

// Widest label of `ticks` in tick_style, 0 for no ticks; it sets the room a horizontal axis needs
// and the widths of the left and right bands.
double widest(const std::vector<AxisTick>& ticks, const TextMeasure& measure) {
    double w = 0.0;
    for (const AxisTick& t : ticks)
        w = std::max(w, measure.measure(t.label, tick_style).width);
    return w;
}

// Row or column numbers at their cells' centres, every `step`, with 1 as
// well where it leaves room.
std::vector<AxisTick> index_ticks(std::int32_t count, double cell, bool horizontal,
                                  const TextMeasure& measure) {
    const double label_height = measure.measure("0", tick_style).height();
    // Room per tick is measured once: on the largest number (`count`) for a horizontal axis, since
    // labels widen with their digits, or on a label's height for a vertical one.
    const double text =
        horizontal ? measure.measure(std::to_string(count), tick_style).width : label_height;
    const double room = text + (horizontal ? horizontal_spacing : vertical_spacing);
    // At most the count: the step stays a checked int32.
    const auto step = static_cast<std::int32_t>(std::clamp(
        nice_step_at_least(std::max(room / cell, 1.0)), 1.0, static_cast<double>(count)));
    std::vector<AxisTick> ticks;
    // A separate "1" is added only if the gap from cell 1 to the first multiple of step clears a
    // label: with step 10, cells 5 units wide and room 30, (10 - 1) * 5 = 45 ≥ 30, so "1" sits at
    // 2.5 and "10" at 47.5.
    if (step > 1 && (step - 1) * cell >= room) ticks.push_back({0.5 * cell, "1"});
    for (std::int32_t i = step; i <= count; i += step) {
        ticks.push_back({(i - 0.5) * cell, std::to_string(i)});
    }
    return ticks;
}

// Values from `lo` to `hi` (km) at `px_per_km`, offset so that `lo` sits at 0.
std::vector<AxisTick> distance_ticks(double lo, double hi, double px_per_km, bool horizontal,
                                     const TextMeasure& measure) {
    const double label_height = measure.measure("0", tick_style).height();
    // The first step is the km that one label height spans, so ticks never start closer than a
    // label; spaced_ticks widens it further, and the step it ends on is dropped here.
    double step = nice_step_at_least(std::max(label_height, 1.0) / px_per_km);
    return spaced_ticks(lo, hi, px_per_km, horizontal, vertical_spacing, measure, step);
}

}  // namespace

std::vector<AxisTick> spaced_ticks(double lo, double hi, double px_per_unit, bool horizontal,
                                   double vertical_spacing, const TextMeasure& measure,
                                   double& step) {
    const double label_height = measure.measure("0", tick_style).height();
    // Each round widens the step by half; a hundred rounds cover any range.
    for (int round = 0;; ++round) {
        std::vector<AxisTick> ticks;
        // Labels are rebuilt each round because tick_label is given the step, and a horizontal
        // axis then remeasures the widest of them.
        for (double v : ticks_within(lo, hi, step)) {
            ticks.push_back({(v - lo) * px_per_unit, tick_label(v, step)});
        }
        const double text = horizontal ? widest(ticks, measure) : label_height;
        const double room = text + (horizontal ? horizontal_spacing : vertical_spacing);
        // Stops when neighbouring ticks are at least `room` apart, when two or fewer ticks remain,
        // or after 100 widenings; `step` keeps the value that produced the returned ticks.
        if (step * px_per_unit >= room || ticks.size() <= 2 || round == 100) return ticks;
        step = nice_step_at_least(step * 1.5);
    }
}

MapAxes map_axes(const MapFrame& frame, const std::optional<FaultGeometry>& geometry,
                 const TextMeasure& measure) {
    MapAxes axes;
    axes.label_height = measure.measure("0", tick_style).height();
    if (geometry) {
        // Units per km on each axis: a cell's side over the subfault's side in km.
        const double px_along = frame.cell_w / geometry->subfault_length_km;
        const double px_down = frame.cell_h / geometry->subfault_width_km;
        axes.along = distance_ticks(0.0, frame.shape.nl * geometry->subfault_length_km, px_along,
                                    true, measure);
        axes.down = distance_ticks(0.0, frame.shape.nw * geometry->subfault_width_km, px_down,
                                   false, measure);
        // A fault dipping at `dip_deg` descends sine km per km down dip, so depth runs from the
        // top depth to top plus the down-dip length times the sine, and a km of depth spans
        // px_down / sine units: at 30° dip and 10 units per km down dip, 20 units per km of depth.
        const double sine = std::sin(geometry->dip_deg * std::numbers::pi / 180.0);
        const double top = geometry->top_depth_km;
        const double bottom = top + frame.shape.nw * geometry->subfault_width_km * sine;
        axes.depth = distance_ticks(top, bottom, px_down / sine, false, measure);
        axes.along_title = "along strike (km)";
        axes.down_title = "down dip (km)";
        axes.depth_title = "depth (km)";
        axes.depth_label_width = widest(axes.depth, measure);
    } else {
        // Only index ticks are made here; depth and its title stay empty, so right_band reserves
        // nothing and draw_side_titles draws no depth title.
        axes.along = index_ticks(frame.shape.nl, frame.cell_w, true, measure);
        axes.down = index_ticks(frame.shape.nw, frame.cell_h, false, measure);
        axes.along_title = "column L, along strike";
        axes.down_title = "row W, down dip";
    }
    // Measured in both branches, since left_band uses it.
    axes.down_label_width = widest(axes.down, measure);
    return axes;
}

// Each band is tick, gap and label extent: the widest down label to the left, one label height
// below, and the widest depth label to the right, or nothing without depth ticks.
double left_band(const MapAxes& axes) noexcept {
    return tick_length + tick_gap + axes.down_label_width;
}

double bottom_band(const MapAxes& axes) noexcept {
    return tick_length + tick_gap + axes.label_height;
}

double right_band(const MapAxes& axes) noexcept {
    return axes.depth.empty() ? 0.0 : tick_length + tick_gap + axes.depth_label_width;
}

void draw_framed_ticks(Canvas& canvas, const Box& box, const std::vector<AxisTick>& bottom,
                       const std::vector<AxisTick>& left, const std::vector<AxisTick>& right,
                       AxisSides sides) {
    // The frame and all ticks go into one path, stroked once in black at width 1 before any label
    // is drawn.
    cairo_t* cr = canvas.cr();
    set_colour(cr, black);
    cairo_set_line_width(cr, 1.0);
    // Half-pixel positions keep one-pixel lines sharp in the PNG.
    cairo_rectangle(cr, box.x - 0.5, box.y - 0.5, box.w + 1.0, box.h + 1.0);
    for (const AxisTick& t : bottom) {
        // Each tick starts one unit outside the edge, past the frame line, and is rounded to a
        // whole unit plus a half so it covers one pixel column like the frame.
        const double x = std::round(box.x + t.at) + 0.5;
        cairo_move_to(cr, x, box.bottom() + 1.0);
        cairo_line_to(cr, x, box.bottom() + tick_length);
    }
    for (const AxisTick& t : left) {
        const double y = std::round(box.y + t.at) + 0.5;
        cairo_move_to(cr, box.x - 1.0, y);
        cairo_line_to(cr, box.x - tick_length, y);
    }
    // Right ticks are drawn only when sides.right is set, whereas bottom and left ticks are always
    // drawn and only their labels follow `sides`.
    if (sides.right) {
        for (const AxisTick& t : right) {
            const double y = std::round(box.y + t.at) + 0.5;
            cairo_move_to(cr, box.right() + 1.0, y);
            cairo_line_to(cr, box.right() + tick_length, y);
        }
    }
    cairo_stroke(cr);
    if (sides.bottom) {
        // Labels sit past tick and gap: centred under bottom ticks, right-aligned to left ticks,
        // left-aligned to right ticks, and each centred on its tick across the axis.
        for (const AxisTick& t : bottom) {
            canvas.text(t.label, tick_style, box.x + t.at, box.bottom() + tick_length + tick_gap,
                        Align::centre, Align::start);
        }
    }
    if (sides.left) {
        for (const AxisTick& t : left) {
            canvas.text(t.label, tick_style, box.x - tick_length - tick_gap, box.y + t.at,
                        Align::end, Align::centre);
        }
    }
    if (sides.right) {
        for (const AxisTick& t : right) {
            canvas.text(t.label, tick_style, box.right() + tick_length + tick_gap, box.y + t.at,
                        Align::start, Align::centre);
        }
    }
}

void draw_map_axes(Canvas& canvas, const MapFrame& frame, const MapAxes& axes, AxisSides sides) {
    draw_framed_ticks(canvas, frame.box(), axes.along, axes.down, axes.depth, sides);
}

void draw_side_titles(Canvas& canvas, const MapAxes& axes, double left, double right, double top,
                      double bottom) {
    const double title_height = canvas.measure("0", label_style).height();
    const double down_length = canvas.measure(axes.down_title, label_style).width;
    // When the down title is longer than the maps are tall, its middle is half its own length
    // below `top`, so the title starts at `top` rather than rising above it.
    const double middle = top + std::max(bottom - top, down_length) / 2;
    canvas.text_upwards(axes.down_title, label_style, left + title_height / 2, middle);
    if (!axes.depth_title.empty()) {
        // The depth title stands right of the depth labels (right_band) after a 6-unit gap, its
        // centre half a title height further out.
        canvas.text_upwards(axes.depth_title, label_style,
                            right + right_band(axes) + 6.0 + title_height / 2, middle);
    }
}

}  // namespace rate::inspect
