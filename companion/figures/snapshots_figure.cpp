#include "figures/snapshots_figure.hpp"

#include <algorithm>
#include <cmath>

#include "model/text_format.hpp"

namespace rate::inspect {

namespace {

constexpr double panel_target = 360.0;  // px of a map's longer side
constexpr double page_target = 1500.0;  // px of the panels' width at most
constexpr double column_gap = 24.0;     // room for two maps' end labels
constexpr double row_gap = 12.0;
constexpr double title_gap = 3.0;
constexpr double arrow_spacing = 24.0;  // px between arrows at least

std::string heading_of(const SnapshotsInput& input) {
    return input.title + ": slip in each time window, and the final slip";
}

std::string panel_title(const SnapshotsInput& input, std::int32_t window) {
    if (window == 0) return "final slip";
    std::string title = "window " + std::to_string(window);
    if (input.sample_interval_s) {
        title += ", t = " + seconds_text(window * *input.sample_interval_s) + " s";
    }
    return title;
}

std::string caption_of(const SnapshotsInput& input, const SnapshotsLayout& layout) {
    const WindowSelection& s = input.selection;
    std::string text;
    if (layout.panels.size() > 1) {
        text = format("Slip of windows %d to %d", s.first, s.last);
        if (s.step > 1) append(text, " every %d", s.step);
        text += " on one scale; the last panel is the final slip on a scale of its own.";
    } else {
        text = "No window chosen: the final slip alone.";
    }
    const int block = layout.window_key.arrows ? layout.window_key.arrows->block : 1;
    text += " Arrows show the rake, their length the slip";
    if (block > 1) append(text, " (each the mean of %d × %d subfaults)", block, block);
    append(text, "; none below %g %% of a scale's top.", arrow_share * 100);
    for (const ColourKey* key : {&layout.window_key, &layout.final_key}) {
        if (key->scale.above > 0) {
            append(
                text, " Above %s m, drawn in the top colour: %s.",
                metres_text(key->scale.top).c_str(),
                key == &layout.window_key
                    ? counted(key->scale.above, "window value", "window values").c_str()
                    : counted(key->scale.above, "final-slip value", "final-slip values").c_str());
        }
    }
    const long long not_finite =
        layout.window_key.scale.not_finite + layout.final_key.scale.not_finite;
    if (not_finite > 0) {
        append(text, " Not finite (grey, crossed): %s.",
               counted(not_finite, "value", "values").c_str());
    }
    if (layout.window_key.scale.empty) text += " No slip in the windows shown.";
    return text;
}

}  // namespace

SnapshotsLayout snapshots_layout(const SnapshotsInput& input) {
    const TextMeasure measure;
    SnapshotsLayout layout;
    const GridShape shape = input.final_slip.slip.shape;

    std::vector<std::int32_t> windows;
    for (std::int32_t n : selected_windows(input.selection)) {
        if (n >= 1 && static_cast<std::size_t>(n) <= input.windows.size()) windows.push_back(n);
    }
    windows.push_back(0);

    const CellSize cell = cell_size_for(shape, input.geometry, panel_target, 3, 28);
    MapFrame frame{shape, 0.0, 0.0, cell.w, cell.h};
    layout.axes = map_axes(frame, input.geometry, measure);
    const MapAxes& axes = layout.axes;
    layout.star_radius = std::clamp(0.9 * std::min(cell.w, cell.h), 5.0, 9.0);

    const double title_height = measure.measure("0", label_style).height();
    double column_width = frame.width();  // whole pixels, as the maps' corners must be
    for (std::int32_t n : windows) {
        column_width = std::max(
            column_width, std::ceil(measure.measure(panel_title(input, n), label_style).width));
    }
    const auto count = static_cast<int>(windows.size());
    const int most = std::clamp(
        static_cast<int>((page_target + column_gap) / (column_width + column_gap)), 1, count);
    const int rows = (count + most - 1) / most;
    // As few columns as fill those rows, so that the last row is not left
    // nearly empty: 12 panels in 3 rows of 4, not 5, 5 and 2.
    const int columns = (count + rows - 1) / rows;

    const double axis_title = title_height + 6.0;  // a rotated axis title and its gap
    // Maps on whole pixels: cells on fractional edges would show seams between them.
    const double left = std::ceil(page_margin + axis_title + left_band(axes));
    const double block_width = columns * column_width + (columns - 1) * column_gap;
    const double right = right_band(axes) + (axes.depth.empty() ? 0.0 : axis_title);
    const double heading_height = measure.measure("0", heading_style).height();
    const double top = page_margin + heading_height + part_gap;
    const double row_pitch =
        std::ceil(title_height + title_gap + frame.height() + bottom_band(axes) + row_gap);

    for (int i = 0; i < count; ++i) {
        const int r = i / columns;
        const int c = i % columns;
        MapFrame f = frame;
        f.x = left + c * (column_width + column_gap);
        f.y = std::ceil(top + r * row_pitch + title_height + title_gap);
        const bool last_in_row = c == columns - 1 || i == count - 1;
        layout.panels.push_back({windows[static_cast<std::size_t>(i)],
                                 panel_title(input, windows[static_cast<std::size_t>(i)]), f,
                                 AxisSides{c == 0, true, last_in_row}});
    }

    // The windows share a scale; the final slip has its own.
    std::vector<const SubfaultField*> window_maps;
    for (std::int32_t n : windows) {
        if (n > 0) window_maps.push_back(&input.windows[static_cast<std::size_t>(n - 1)].slip);
    }
    const SubfaultField* final_map[] = {&input.final_slip.slip};
    layout.window_key.title = "slip in a window (m)";
    layout.window_key.scale = colour_scale(window_maps, input.window_max_m);
    layout.window_key.arrows = arrow_scale_for(frame, layout.window_key.scale.top, arrow_spacing);
    layout.final_key.title = "final slip (m)";
    layout.final_key.scale = colour_scale(final_map, input.final_max_m);
    layout.final_key.arrows = arrow_scale_for(frame, layout.final_key.scale.top, arrow_spacing);
    plan_colour_key(layout.window_key, measure);
    plan_colour_key(layout.final_key, measure);

    std::vector<LegendEntry> entries;
    if (!window_maps.empty()) entries.push_back(colour_key_entry(layout.window_key));
    entries.push_back(colour_key_entry(layout.final_key));
    if (input.hypocentre) entries.push_back(hypocentre_entry(measure));
    if (layout.window_key.scale.not_finite + layout.final_key.scale.not_finite > 0)
        entries.push_back(not_finite_entry(measure));
    entries.push_back(orientation_entry(measure, input.geometry));

    const double width =
        page_width(left + block_width + right + page_margin, heading_of(input), entries, measure);

    // Below the panels: the along-strike title, then the legend, then the caption.
    const double block_height = rows * row_pitch - row_gap - title_height - title_gap;
    const double down_title = measure.measure(axes.down_title, label_style).width;
    double y = top + title_height + title_gap + std::max(block_height, down_title) + 2.0;
    layout.along_title_y = y;
    y += title_height + part_gap;
    layout.foot =
        plan_legend_and_caption(std::move(entries), caption_of(input, layout), y, width, measure);
    // The windows' key, when there is one, comes first and the final slip's next.
    const std::vector<Box>& boxes = layout.foot.legend.boxes;
    if (!window_maps.empty())
        layout.window_bar = bar_on_page(layout.window_key, boxes[0], page_margin, y);
    layout.final_bar =
        bar_on_page(layout.final_key, boxes[window_maps.empty() ? 0 : 1], page_margin, y);
    layout.page = {width, std::ceil(layout.foot.bottom + page_margin)};
    return layout;
}

void draw_snapshots(Canvas& canvas, const SnapshotsInput& input, const SnapshotsLayout& layout) {
    canvas.text(heading_of(input), heading_style, page_margin, page_margin, Align::start,
                Align::start);
    double block_left = layout.page.width;
    double block_right = 0.0;
    double block_top = layout.page.height;
    double block_bottom = 0.0;
    for (const SnapshotPanel& panel : layout.panels) {
        const MapFrame& f = panel.frame;
        canvas.text(panel.title, label_style, f.x, f.y - title_gap, Align::start, Align::end);
        const bool final = panel.window == 0;
        const SlipRakeField& map =
            final ? input.final_slip : input.windows[static_cast<std::size_t>(panel.window - 1)];
        const ColourKey& key = final ? layout.final_key : layout.window_key;
        draw_slip_cells(canvas, f, map.slip, key.scale.top);
        if (!key.scale.empty) draw_rake_arrows(canvas, f, map, *key.arrows);
        if (input.hypocentre) {
            draw_hypocentre(canvas, f, *input.hypocentre, layout.star_radius);
        }
        draw_map_axes(canvas, f, layout.axes, panel.sides);
        block_left = std::min(block_left, f.x);
        block_right = std::max(block_right, f.box().right());
        block_top = std::min(block_top, f.y);
        block_bottom = std::max(block_bottom, f.box().bottom());
    }
    const MapAxes& axes = layout.axes;
    canvas.text(axes.along_title, label_style, (block_left + block_right) / 2, layout.along_title_y,
                Align::centre, Align::start);
    // A title longer than the maps stands below the top; the layout left room.
    draw_side_titles(canvas, axes, page_margin, block_right, block_top, block_bottom);
    draw_legend_and_caption(canvas, layout.foot);
}

Outcome write_snapshots_figure(const SnapshotsInput& input, FigureFormat format, ByteSink& sink,
                               double png_scale, std::vector<DrawnItem>* items) {
    const SnapshotsLayout layout = snapshots_layout(input);
    RenderResult result = render_figure(
        format, layout.page, [&](Canvas& canvas) { draw_snapshots(canvas, input, layout); }, sink,
        {png_scale, heading_of(input)});
    if (items != nullptr) *items = std::move(result.items);
    return result.outcome;
}

}  // namespace rate::inspect
