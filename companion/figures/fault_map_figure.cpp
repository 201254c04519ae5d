/*
 * Plans and draws the map picture in two passes. fault_map_layout gathers every point the map
 * needs into one list: the cells' corners first, then the epicentre, the scale bar's two ends and
 * the tick candidates on the south and west edges. project_map projects them all in one call, and
 * the result is scaled onto the page; the fixed order of that list is how the projected points are
 * found again. draw_fault_map paints from the layout alone, and write_fault_map_figure plans once
 * and hands the layout's refusal, page and drawing to write_laid_out.
 */
#include "figures/fault_map_figure.hpp"

#include <GeographicLib/Geodesic.hpp>
#include <algorithm>
#include <array>
#include <cmath>

#include "figures/axis_ticks.hpp"
#include "figures/colour_map.hpp"
#include "model/positions.hpp"
#include "model/text_format.hpp"

namespace rate::inspect {

namespace {

// The least padding on each side of the fault; region_of pads by half the fault's larger side when
// that is more.
constexpr double least_padding_km = 100.0;
constexpr double km_per_degree = 111.2;  // of latitude, for the region's padding only
constexpr double star_radius = 7.0;
// project_map is asked for a map this many centimetres wide; per_cm later scales its coordinates
// to the frame's width on the page.
constexpr double projection_width_cm = 10.0;  // GMT's map, scaled onto the page
constexpr int finest_ticks = 40;              // tick values projected on each axis

std::string heading_of(const FaultMapInput& input) {
    return heading_text(input.title, "final slip on the map");
}

// Degrees as a tick needs them, with the hemisphere's letter.
std::string degrees_text(double value, double step, const char* positive, const char* negative) {
    const std::string digits = tick_label(std::fabs(value), step);
    // A value whose digits are only zeros and points, such as 0 or 0.0, gets no hemisphere letter.
    if (digits.find_first_not_of("0.") == std::string::npos) return digits + "°";
    return digits + "°" + (value > 0.0 ? positive : negative);
}

// Longitudes east of 180 (a region across the date line) are west.
double wrapped(double lon) {
    // Brings a longitude into (-180, 180]: 190 becomes -170, and -180 becomes 180.
    return lon > 180.0 ? lon - 360.0 : lon <= -180.0 ? lon + 360.0 : lon;
}

// The fault's extent, padded on every side, its sides not too unequal.
Region region_of(const std::vector<GeoPoint>& corners) {
    // Starts from the first corner, so corners must not be empty.
    Region r{corners.front().lon, corners.front().lon, corners.front().lat, corners.front().lat};
    for (const GeoPoint& p : corners) {
        r.west = std::min(r.west, p.lon);
        r.east = std::max(r.east, p.lon);
        r.south = std::min(r.south, p.lat);
        r.north = std::max(r.north, p.lat);
    }
    const double middle = (r.south + r.north) / 2;
    // Degrees of longitude shrink with the cosine of the middle latitude; the floor of 0.1 keeps
    // the conversion finite near the poles.
    const double shrink = std::max(std::cos(middle * M_PI / 180.0), 0.1);
    const double across_km = (r.east - r.west) * km_per_degree * shrink;
    const double along_km = (r.north - r.south) * km_per_degree;
    const double pad_km = std::max(least_padding_km, 0.5 * std::max(across_km, along_km));
    // The shorter side padded to at least 60 % of the longer.
    const double wide = std::max(across_km, along_km) + 2 * pad_km;
    // Example: a fault 400 km across and 50 km along gets pad 200 and wide 800, so each side
    // should span at least 480 km. Across keeps 200 km of padding; along gets (480 - 50) / 2 = 215
    // km.
    const double pad_across = std::max(pad_km, (0.6 * wide - across_km) / 2);
    const double pad_along = std::max(pad_km, (0.6 * wide - along_km) / 2);
    r.west -= pad_across / (km_per_degree * shrink);
    r.east += pad_across / (km_per_degree * shrink);
    // Latitudes are held within 84 degrees, since Mercator cannot reach the poles.
    r.south = std::max(r.south - pad_along / km_per_degree, -84.0);
    r.north = std::min(r.north + pad_along / km_per_degree, 84.0);
    return r;
}

// Values on `step` between lo and hi, the finest step such that no more
// than `finest_ticks` of them fall there.
double finest_step(double lo, double hi) {
    return nice_step_at_least((hi - lo) / finest_ticks);
}

struct TickChoice {
    double step;
    std::vector<double> values;
};

// The finest step among multiples of `fine` (1, 2, 5, 10, ... times) at
// which neighbouring labels keep `room(a, b)` apart, given each value's
// place `at(v)` in units.
template <class Place, class Room>
TickChoice coarsest_needed(double lo, double hi, double fine, Place at, Room room) {
    // Tries each factor in turn and returns the first whose labels are far enough apart, or that
    // leaves at most two values. When none does, the step is a thousand times the finest and there
    // are no ticks.
    for (double factor : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0}) {
        const double step = fine * factor;
        const std::vector<double> values = ticks_within(lo, hi, step);
        bool clear = true;
        for (std::size_t i = 1; i < values.size() && clear; ++i)
            clear = std::fabs(at(values[i]) - at(values[i - 1])) >= room(values[i - 1], values[i]);
        if (clear || values.size() <= 2) return {step, values};
    }
    return {fine * 1000.0, {}};
}

}  // namespace

std::string longitude_text(double lon, double step) {
    return degrees_text(wrapped(lon), step, "E", "W");
}

std::string latitude_text(double lat, double step) {
    return degrees_text(lat, step, "N", "S");
}

FaultMapLayout fault_map_layout(const FaultMapInput& input) {
    const TextMeasure measure;
    FaultMapLayout layout;
    const PrintSize& print = input.print;
    const FaultGeometry& g = input.geometry;
    const GridShape shape = g.grid;
    const auto columns = static_cast<std::size_t>(shape.nl) + 1;
    const auto rows = static_cast<std::size_t>(shape.nw) + 1;
    layout.heading = plan_heading(heading_of(input), print.width, measure);

    // The corners of every cell, on the Earth; longitudes kept within 180
    // degrees of the epicentre's, so that a fault across the date line stays whole.
    std::vector<GeoPoint> geo;
    geo.reserve(columns * rows + 8);
    const double hyp_lon = input.hypocentre.longitude_deg;
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < columns; ++c) {
            // Corner column c lies c cells right of L1's left edge, and the hypocentre's centre
            // lies at l - 0.5, so along is zero at the hypocentre. For l = 3, corner c = 0 is 2.5
            // subfault lengths before it.
            const double along =
                (static_cast<double>(c) - (input.hypocentre.l - 0.5)) * g.subfault_length_km;
            const double down =
                (static_cast<double>(r) - (input.hypocentre.w - 0.5)) * g.subfault_width_km;
            const SubfaultPosition p = plane_position(g, input.hypocentre, along, down);
            // std::remainder keeps the difference within ±180. With the hypocentre at 179 and a
            // corner at -179, the corner is stored at 181, so the region does not span the whole
            // globe.
            geo.push_back(
                {hyp_lon + std::remainder(p.longitude_deg - hyp_lon, 360.0), p.latitude_deg});
        }
    }
    layout.region = region_of(geo);
    const Region& region = layout.region;
    layout.epicentre_depth_km =
        subfault_position(g, input.hypocentre, input.hypocentre.l, input.hypocentre.w).depth_km;

    // The scale: a round distance about a quarter of the map's width, east
    // from a point near its south-west corner, along the geodesic.
    const double middle = (region.south + region.north) / 2;
    const double width_km =
        (region.east - region.west) * km_per_degree * std::cos(middle * M_PI / 180.0);
    // The scale is a round distance no more than a quarter of the region's width at its middle
    // latitude. The bar starts 6 % in from the west and 10 % up from the south, and its end is
    // found by walking that far due east (azimuth 90) on the WGS84 ellipsoid.
    const double scale_km = nice_value_at_most(width_km / 4);
    layout.scale_latitude = region.south + 0.1 * (region.north - region.south);
    const double scale_lon = region.west + 0.06 * (region.east - region.west);
    double end_lat = 0.0;
    double end_lon = 0.0;
    GeographicLib::Geodesic::WGS84().Direct(layout.scale_latitude, scale_lon, 90.0,
                                            scale_km * 1000.0, end_lat, end_lon);
    layout.scale_label = metres_text(scale_km) + " km";

    // Ticks' candidates, projected with the rest.
    const double lon_fine = finest_step(region.west, region.east);
    const double lat_fine = finest_step(region.south, region.north);
    const std::vector<double> lons = ticks_within(region.west, region.east, lon_fine);
    const std::vector<double> lats = ticks_within(region.south, region.north, lat_fine);
    // Points pushed from here on are found by offset from this index. +0 is the epicentre and +1
    // and +2 are the scale bar's ends. Then comes one point per longitude candidate on the south
    // edge, then one per latitude candidate on the west edge.
    const std::size_t epicentre_at = geo.size();
    geo.push_back({hyp_lon, input.hypocentre.latitude_deg});
    geo.push_back({scale_lon, layout.scale_latitude});
    // The bar's end is unwrapped against its start like the corners, so a bar across the date line
    // keeps a positive length.
    geo.push_back({scale_lon + std::remainder(end_lon - scale_lon, 360.0), end_lat});
    for (double lon : lons)
        geo.push_back({lon, region.south});
    for (double lat : lats)
        geo.push_back({region.west, lat});

    ProjectedMap projected;
    const Outcome gmt = project_map(region, projection_width_cm, geo, projected);
    // A failed projection ends the plan here, with only the heading planned and the refusal set.
    if (!gmt.ok()) {
        layout.refusal = gmt.why();
        return layout;
    }
    const double aspect = projected.height / projected.width;

    // The map as wide as the page allows beside the latitudes' labels,
    // lower where the page's height asks.
    double widest_latitude = 0.0;
    for (double lat : lats) {
        widest_latitude = std::max(widest_latitude,
                                   measure.measure(latitude_text(lat, lat_fine), tick_style).width);
    }
    const double label_height = measure.measure("0", tick_style).height();
    const double title_height = measure.measure("0", label_style).height();
    // Leaves room on the left for the widest latitude label at the finest step. The overhang below
    // leaves room on the right for half of a wide longitude label centred on the frame's edge.
    const double left = std::ceil(page_margin + widest_latitude + tick_length + tick_gap);
    const double top = std::ceil(layout.heading.bottom + label_height / 2);
    const double overhang = measure.measure("000.0°W", tick_style).width / 2;
    double map_width = std::floor(print.width - left - page_margin - overhang);

    // The legend and caption, planned to know the room they take.
    layout.key.title = "final slip (m)";
    const SubfaultField* maps[] = {&input.final_slip};
    layout.key.scale = colour_scale(maps, input.max_m);
    plan_colour_key(layout.key, measure, print.width - 2 * page_margin);
    auto plan_foot = [&](double y) {
        std::vector<LegendEntry> entries;
        entries.push_back(colour_key_entry(layout.key));
        entries.push_back(hypocentre_entry(measure, "epicentre"));
        entries.push_back(line_entry(measure, "top edge of the fault", black, 2.6));
        entries.push_back(line_entry(measure, "coastline (GSHHG)", coast_colour, 0.8));
        std::string caption = format(
            "Final slip of each subfault on the fault's surface projection, Mercator projection "
            "(GMT). The epicentre, %s %s, lies above the hypocentre at %.1f km depth; the thick "
            "line is the fault's top edge, %.1f km deep, dipping %g° to the right of its strike, "
            "%g°. Scale at %s.",
            latitude_text(input.hypocentre.latitude_deg, 0.01).c_str(),
            longitude_text(hyp_lon, 0.01).c_str(), layout.epicentre_depth_km, g.top_depth_km,
            g.dip_deg, g.strike_deg, latitude_text(layout.scale_latitude, 0.1).c_str());
        if (layout.key.scale.above > 0) {
            append(caption, " Above %s m, drawn in the top colour: %s.",
                   metres_text(layout.key.scale.top).c_str(),
                   counted(layout.key.scale.above, "value", "values").c_str());
        }
        if (layout.key.scale.not_finite > 0) {
            append(caption, " Not finite (grey): %s.",
                   counted(layout.key.scale.not_finite, "value", "values").c_str());
        }
        layout.foot = plan_legend_and_caption(std::move(entries), caption, y, print.width, measure);
    };
    // The foot is first planned at y 0 only to learn the legend's height and the caption's lines,
    // which size the room below the map. It is planned again at its true place once the map's
    // height is known.
    plan_foot(0.0);
    const double below =
        tick_length + tick_gap + label_height + part_gap + layout.foot.legend.height + part_gap +
        lines_height(layout.foot.caption.size(), caption_style, measure) + page_margin;
    const double room_down = print.max_height - top - below;
    // The map is narrowed to fit the page's height only when the room left is more than four label
    // heights. With less, it keeps its width and the page runs taller than max_height.
    if (map_width * aspect > room_down && room_down > 4 * title_height)
        map_width = std::floor(room_down / aspect);
    layout.map = {left, top, map_width, std::round(map_width * aspect)};
    const Box& map = layout.map;
    // Page units per projected centimetre. on_page also flips y, so projected y counts up from the
    // frame's bottom.
    const double per_cm = map.w / projected.width;
    auto on_page = [&](MapPoint p) {
        return MapPoint{map.x + p.x * per_cm, map.bottom() - p.y * per_cm};
    };

    layout.corners.reserve(columns * rows);
    // The first columns * rows projected points are the corners, in the order they were pushed.
    for (std::size_t i = 0; i < columns * rows; ++i)
        layout.corners.push_back(on_page(projected.points[i]));
    for (const auto& line : projected.coast) {
        layout.coast.emplace_back();
        for (const MapPoint& p : line)
            layout.coast.back().push_back(on_page(p));
    }
    layout.epicentre = on_page(projected.points[epicentre_at]);
    const MapPoint bar_start = on_page(projected.points[epicentre_at + 1]);
    const MapPoint bar_end = on_page(projected.points[epicentre_at + 2]);
    // The bar is 4 units tall, centred on the line through its start.
    layout.scale_bar = {bar_start.x, bar_start.y - 2.0, bar_end.x - bar_start.x, 4.0};

    // Meridians are upright and parallels level in Mercator: each tick is
    // where its line meets the frame.
    std::vector<double> lon_x(lons.size());
    // Tick places are kept relative to the frame: x from its left edge, y from its top.
    for (std::size_t i = 0; i < lons.size(); ++i)
        lon_x[i] = on_page(projected.points[epicentre_at + 3 + i]).x - map.x;
    std::vector<double> lat_y(lats.size());
    for (std::size_t i = 0; i < lats.size(); ++i)
        lat_y[i] = on_page(projected.points[epicentre_at + 3 + lons.size() + i]).y - map.y;
    auto index_of = [](const std::vector<double>& values, double v, double fine) {
        // Maps a tick value back to its candidate's index by counting fine steps from the first
        // candidate; the callers clamp the result to the last index.
        return static_cast<std::size_t>(
            std::lround((v - values.front()) / fine));  // v is one of values
    };
    const TickChoice lon_ticks = coarsest_needed(
        region.west, region.east, lon_fine,
        [&](double v) { return lon_x[std::min(index_of(lons, v, lon_fine), lons.size() - 1)]; },
        [&](double a, double b) {
            // Two neighbouring longitude labels need half their widths together plus 12 units, so
            // a gap shows between them. Latitude labels, stacked, need 2.5 label heights.
            return (measure.measure(longitude_text(a, lon_fine), tick_style).width +
                    measure.measure(longitude_text(b, lon_fine), tick_style).width) /
                       2 +
                   12.0;
        });
    for (double v : lon_ticks.values) {
        layout.longitude_ticks.push_back(
            {lon_x[std::min(index_of(lons, v, lon_fine), lons.size() - 1)],
             longitude_text(v, lon_ticks.step)});
    }
    const TickChoice lat_ticks = coarsest_needed(
        region.south, region.north, lat_fine,
        [&](double v) { return lat_y[std::min(index_of(lats, v, lat_fine), lats.size() - 1)]; },
        [&](double, double) { return 2.5 * label_height; });
    for (double v : lat_ticks.values) {
        const std::string label = latitude_text(v, lat_ticks.step);
        layout.latitude_ticks.push_back(
            {lat_y[std::min(index_of(lats, v, lat_fine), lats.size() - 1)], label});
        // The widest label drawn, not the widest candidate measured for the left margin.
        layout.latitude_label_width =
            std::max(layout.latitude_label_width, measure.measure(label, tick_style).width);
    }

    const double y = map.bottom() + tick_length + tick_gap + label_height + part_gap;
    // The foot's second plan, below the longitude labels; the page ends a margin below it.
    plan_foot(y);
    layout.page = {print.width, layout.foot.bottom + page_margin};
    // Reaching here means the projection succeeded, so the only refusal left is the page width's.
    layout.refusal = page_width_problem(print);
    return layout;
}

namespace {

void add_quad(cairo_t* cr, MapPoint a, MapPoint b, MapPoint c, MapPoint d) {
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, c.x, c.y);
    cairo_line_to(cr, d.x, d.y);
    cairo_close_path(cr);
}

}  // namespace

void draw_fault_map(Canvas& canvas, const FaultMapInput& input, const FaultMapLayout& layout) {
    cairo_t* cr = canvas.cr();
    draw_heading(canvas, layout.heading);
    const Box& map = layout.map;
    const GridShape shape = input.geometry.grid;
    const auto columns = static_cast<std::size_t>(shape.nl) + 1;
    auto corner = [&](std::int32_t c, std::int32_t r) {
        return layout.corners[static_cast<std::size_t>(r) * columns + static_cast<std::size_t>(c)];
    };

    cairo_save(cr);
    cairo_rectangle(cr, map.x, map.y, map.w, map.h);
    // Everything drawn on the fault, the coast and the star is clipped to the map's frame.
    cairo_clip(cr);
    // Runs of one colour along a row, one path a colour; each run's edge
    // stroked in its colour too, so that no seam shows between runs.
    const double top = layout.key.scale.top;
    // One list of quads per colour level, plus a last list, at index colour_levels, for cells that
    // are not finite.
    std::vector<std::vector<std::array<MapPoint, 4>>> runs(colour_levels + 1);
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        std::int32_t il = 1;
        while (il <= shape.nl) {
            const double v = input.final_slip.at(il, iw);
            const int level = std::isfinite(v) ? colour_level(v, top) : colour_levels;
            // Extends the run while the next cell in the row takes the same level. The run's quad
            // joins the outer corners of its first and last cells.
            std::int32_t end = il + 1;
            while (end <= shape.nl) {
                const double next = input.final_slip.at(end, iw);
                const int next_level =
                    std::isfinite(next) ? colour_level(next, top) : colour_levels;
                if (next_level != level) break;
                ++end;
            }
            runs[static_cast<std::size_t>(level)].push_back(
                {corner(il - 1, iw - 1), corner(end - 1, iw - 1), corner(end - 1, iw),
                 corner(il - 1, iw)});
            il = end;
        }
    }
    cairo_set_line_width(cr, 0.3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (std::size_t level = 0; level < runs.size(); ++level) {
        if (runs[level].empty()) continue;
        for (const auto& q : runs[level])
            add_quad(cr, q[0], q[1], q[2], q[3]);
        set_colour(cr, level == static_cast<std::size_t>(colour_levels)
                           ? not_finite_grey
                           : viridis(static_cast<int>(level)));
        // Each level is filled and stroked from one path, so the drawing costs one fill per
        // colour, not one per cell.
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
    }
    // The outline, then the top edge over it.
    cairo_new_path(cr);
    // The outline follows the corners around the grid: the top row left to right, the right column
    // down, the bottom row back and the left column up to the start. The first cairo_line_to, with
    // no current point, starts the path.
    for (std::int32_t c = 0; c <= shape.nl; ++c)
        cairo_line_to(cr, corner(c, 0).x, corner(c, 0).y);
    for (std::int32_t r = 1; r <= shape.nw; ++r)
        cairo_line_to(cr, corner(shape.nl, r).x, corner(shape.nl, r).y);
    for (std::int32_t c = shape.nl - 1; c >= 0; --c)
        cairo_line_to(cr, corner(c, shape.nw).x, corner(c, shape.nw).y);
    for (std::int32_t r = shape.nw - 1; r >= 0; --r)
        cairo_line_to(cr, corner(0, r).x, corner(0, r).y);
    set_colour(cr, black);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // The top edge, the row of corners 0, is drawn thick with round caps over the outline.
    cairo_move_to(cr, corner(0, 0).x, corner(0, 0).y);
    cairo_line_to(cr, corner(shape.nl, 0).x, corner(shape.nl, 0).y);
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // The coast.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (const auto& line : layout.coast) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i == 0) {
                cairo_move_to(cr, line[i].x, line[i].y);
            } else {
                cairo_line_to(cr, line[i].x, line[i].y);
            }
        }
    }
    set_colour(cr, coast_colour);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // The star is drawn before the restore, so it too is clipped to the frame.
    canvas.star(layout.epicentre.x, layout.epicentre.y, star_radius);
    cairo_restore(cr);
    canvas.mark_data(map);

    // The scale, on a white ground in the map's corner.
    const Box& bar = layout.scale_bar;
    const TextSize label = canvas.measure(layout.scale_label, tick_style);
    const Box ground{bar.x - 4.0, bar.y - label.height() - 6.0, std::max(bar.w, label.width) + 8.0,
                     label.height() + bar.h + 10.0};
    // A white ground goes behind the bar and its label. The bar is then filled black, with its
    // right half inset in white, so it shows one black half and one white half.
    canvas.fill(ground, white);
    canvas.fill(bar, black);
    canvas.fill({bar.x + bar.w / 2, bar.y + 1.0, bar.w / 2 - 1.0, bar.h - 2.0}, white);
    // The label sits left-aligned on the bar's start, its bottom 2 units above the bar.
    canvas.text(layout.scale_label, tick_style, bar.x, bar.y - 2.0, Align::start, Align::end, black,
                ItemKind::text_on_data);

    draw_framed_ticks(canvas, map, layout.longitude_ticks, layout.latitude_ticks, {},
                      AxisSides{true, true, false});
    draw_legend_and_caption(canvas, layout.foot);
}

Outcome write_fault_map_figure(const FaultMapInput& input, FigureFormat format, ByteSink& sink,
                               std::vector<DrawnItem>* items) {
    // Planned once; write_laid_out gets the refusal, and the drawing lambda reuses the same
    // layout.
    const FaultMapLayout layout = fault_map_layout(input);
    return write_laid_out(
        layout.refusal, format, layout.page,
        [&](Canvas& canvas) { draw_fault_map(canvas, input, layout); }, sink,
        render_options(input.print, heading_of(input)), items);
}

}  // namespace rate::inspect
