/*
 * Lays out and draws one page of slip maps: a panel for each chosen time window, then a last panel
 * for the final slip, with a legend and caption below. snapshots_layout builds the windows' shared
 * colour scale and the final slip's own, then arranges the panels in two passes, because the bands
 * beside the maps depend on tick labels, which depend on the maps' size: a first guess at the
 * cells sets the bands, and the second pass uses the bands of the first pass's arrangement.
 * draw_snapshots only reads the finished layout, and write_snapshots_figure joins the two.
 */
#include "figures/snapshots_figure.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/text_format.hpp"

namespace rate::inspect {

namespace {

constexpr double least_column_gap = 24.0;  // room for two maps' end labels
constexpr double row_gap = 12.0;
constexpr double title_gap = 3.0;
constexpr double arrow_spacing = 24.0;  // units between arrows at least
constexpr double star_radius = 7.0;

std::string heading_of(const SnapshotsInput& input) {
    return heading_text(input.title, "slip in each time window, and the final slip");
}

// A panel's title, the longer forms first: they shorten where columns are
// too narrow for them.
constexpr int title_forms = 3;
// Window 0 stands for the final slip. Without a sample interval there are only two forms and form
// 2 is the bare number; with one, the time is window × interval, so window 3 at 0.5 s reads 1.5 s
// in all three forms.
std::string panel_title(const SnapshotsInput& input, std::int32_t window, int form) {
    if (window == 0) return form < 2 ? "final slip" : "final";
    const std::string number = std::to_string(window);
    if (!input.sample_interval_s) return form < 2 ? "window " + number : number;
    const std::string time = seconds_text(window * *input.sample_interval_s) + " s";
    switch (form) {
        case 0:
            return "window " + number + ", t = " + time;
        case 1:
            return "t = " + time;
        default:
            return time;
    }
}

// A single panel means no selected window was in range. The block size comes from the window key's
// arrows, which plan_foot sets just before calling this; values above a fixed top are counted per
// key, while the two keys' non-finite counts are summed into one.
std::string caption_of(const SnapshotsInput& input, const SnapshotsLayout& layout,
                       Stretch stretched) {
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
    text += stretch_note(stretched, "the maps are");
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
    // With no window shown and no fixed window top this scale is empty too, so this sentence then
    // follows the final-slip-only one.
    if (layout.window_key.scale.empty) text += " No slip in the windows shown.";
    return text;
}

// How the panels are set: columns, the maps' cells, the title form, and the
// room beside the maps.
struct Arrangement {
    int columns = 1;
    int rows = 1;
    CellSize cell{1.0, 1.0};
    int title_form = 0;
    double column_width = 0.0;  // a map, or its title where that is wider
    double score = -1.0;        // the cells' height: larger is better
};

// Fixed room around and between the maps, in page units, measured from the current pass's axes and
// foot; arrange shares out the rest.
struct Room {
    double left;        // page edge to the first map
    double right;       // last map to the page edge
    double column_gap;  // between columns
    double top;         // page top to the first panel's title
    double below;       // under the panels: the along-strike title, the legend, the caption
    double per_row;     // a row's title, along-strike labels and gap
    double title_height;
};

// Tries each column count from 1 up to the panel count and keeps the one with the tallest cells.
// Each count's column width is what the page width leaves after the side room and gaps, and the
// longest title form that fits it is used; once even the shortest form is too wide, more columns
// only narrow the columns further, so the search stops, though a single column is always kept.
Arrangement arrange(const SnapshotsInput& input, const std::vector<std::int32_t>& windows,
                    const Room& room, const TextMeasure& measure) {
    const GridShape shape = input.final_slip.slip.shape;
    const PrintSize& print = input.print;
    const auto count = static_cast<int>(windows.size());
    // A map may be thinner than this only where the page is.
    const double thinnest = 1.6 * room.title_height;
    std::vector<double> widest(title_forms, 0.0);
    for (int form = 0; form < title_forms; ++form) {
        for (std::int32_t n : windows) {
            widest[static_cast<std::size_t>(form)] =
                std::max(widest[static_cast<std::size_t>(form)],
                         measure.measure(panel_title(input, n, form), label_style).width);
        }
    }
    Arrangement best;
    for (int columns = 1; columns <= count; ++columns) {
        const int rows = (count + columns - 1) / columns;
        const double width =
            (print.width - room.left - room.right - (columns - 1) * room.column_gap) / columns;
        int form = 0;
        while (form < title_forms - 1 && widest[static_cast<std::size_t>(form)] > width)
            ++form;
        if (widest[static_cast<std::size_t>(form)] > width && columns > 1) break;
        const double height = (print.max_height - room.top - room.below) / rows - room.per_row;
        // A page too short for every row is outgrown: the maps then take the width alone.
        const bool fits = height >= thinnest;
        // An arrangement that does not fit is fitted to the width alone and scores 0, so any
        // arrangement that fits the height beats it.
        const CellSize cell =
            fit_cells(shape, input.geometry, width,
                      fits ? height : std::numeric_limits<double>::max(), thinnest);
        const double score = fits ? cell.h : 0.0;
        // Among arrangements that all score 0 the last, with the most columns, wins; a tie above 0
        // keeps the fewer columns. The initial score of -1 makes one column always taken first.
        if (score > best.score || (score == best.score && score == 0.0)) {
            best = {columns,
                    rows,
                    cell,
                    form,
                    std::max(shape.nl * cell.w, widest[static_cast<std::size_t>(form)]),
                    score};
        }
    }
    // As few columns as fill those rows: 12 panels in 3 rows of 4, not 5, 5 and 2.
    best.columns = (count + best.rows - 1) / best.rows;
    return best;
}

}  // namespace

SnapshotsLayout snapshots_layout(const SnapshotsInput& input) {
    const TextMeasure measure;
    SnapshotsLayout layout;
    const PrintSize& print = input.print;
    const GridShape shape = input.final_slip.slip.shape;

    // Selected windows outside 1 to windows.size() are dropped without notice; 0 is then added for
    // the final slip, so its panel is always last and there is always at least one panel.
    std::vector<std::int32_t> windows;
    for (std::int32_t n : selected_windows(input.selection)) {
        if (n >= 1 && static_cast<std::size_t>(n) <= input.windows.size()) windows.push_back(n);
    }
    windows.push_back(0);
    const auto count = static_cast<int>(windows.size());

    layout.heading = plan_heading(heading_of(input), print.width, measure);

    // The windows share a scale; the final slip has its own.
    std::vector<const SubfaultField*> window_maps;
    for (std::int32_t n : windows) {
        if (n > 0) window_maps.push_back(&input.windows[static_cast<std::size_t>(n - 1)].slip);
    }
    const SubfaultField* final_map[] = {&input.final_slip.slip};
    layout.window_key.title = "slip in a window (m)";
    // Only the windows shown feed this scale, so a window left out cannot raise its top.
    layout.window_key.scale = colour_scale(window_maps, input.window_max_m);
    layout.final_key.title = "final slip (m)";
    layout.final_key.scale = colour_scale(final_map, input.final_max_m);

    const double title_height = measure.measure("0", label_style).height();
    const double axis_title = title_height + 6.0;  // a rotated axis title and its gap
    const double room_across = print.width - 2 * page_margin;

    // The legend and caption under the panels, planned for a frame; planned
    // again once the frame is known, when only the arrows' length and the
    // caption's words change.
    auto plan_foot = [&](const MapFrame& frame, Stretch stretched, double y) {
        // Arrow scales follow the cell size, so they are made again for each frame; caption_of
        // below reads them.
        layout.window_key.arrows =
            arrow_scale_for(frame, layout.window_key.scale.top, arrow_spacing);
        layout.final_key.arrows = arrow_scale_for(frame, layout.final_key.scale.top, arrow_spacing);
        plan_colour_key(layout.window_key, measure, room_across);
        plan_colour_key(layout.final_key, measure, room_across);
        std::vector<LegendEntry> entries;
        // Without windows the final key takes legend box 0, which the bars placed in pass 1 rely
        // on.
        if (!window_maps.empty()) entries.push_back(colour_key_entry(layout.window_key));
        entries.push_back(colour_key_entry(layout.final_key));
        if (input.hypocentre) entries.push_back(hypocentre_entry(measure));
        if (layout.window_key.scale.not_finite + layout.final_key.scale.not_finite > 0)
            entries.push_back(not_finite_entry(measure));
        entries.push_back(orientation_entry(measure, input.geometry));
        layout.foot = plan_legend_and_caption(
            std::move(entries), caption_of(input, layout, stretched), y, print.width, measure);
    };

    // Bands beside the maps depend on their ticks, which depend on the maps'
    // size: arranged once with a first guess, then again with the bands of
    // that arrangement.
    MapFrame frame{shape, 0.0, 0.0, 1.0, 1.0};
    // First guess: cells fitted to half the room across and a quarter of the page's height.
    const CellSize guess =
        fit_cells(shape, input.geometry, room_across / 2, print.max_height / 4, 0.0);
    frame.cell_w = guess.w;
    frame.cell_h = guess.h;
    Arrangement arrangement;
    // Pass 0 only measures: its panels are empty placeholders and its foot is planned at y = 0
    // just to learn its height for room.below; pass 1 sets both for real.
    for (int pass = 0; pass < 2; ++pass) {
        layout.axes = map_axes(frame, input.geometry, measure);
        const MapAxes& axes = layout.axes;
        layout.panels.assign(static_cast<std::size_t>(count), {});
        // arrangement here is the previous pass's, a default one in pass 0.
        plan_foot(frame, arrangement.cell.stretched, 0.0);
        Room room{};
        room.title_height = title_height;
        room.left = page_margin + axis_title + left_band(axes);
        room.right = right_band(axes) + (axes.depth.empty() ? 0.0 : axis_title) + page_margin;
        const double first =
            axes.along.empty() ? 0.0 : measure.measure(axes.along.front().label, tick_style).width;
        const double last =
            axes.along.empty() ? 0.0 : measure.measure(axes.along.back().label, tick_style).width;
        // The first and last along-strike labels overhang the maps' ends, so neighbouring columns
        // need half of each plus 12: labels 30 and 20 wide give max(24, 37) = 37.
        room.column_gap = std::max(least_column_gap, (first + last) / 2 + 12.0);
        room.top = layout.heading.bottom;
        // The 2 matches the 2 added under the maps when along_title_y is set in pass 1.
        room.below = 2.0 + title_height + part_gap + layout.foot.legend.height + part_gap +
                     lines_height(layout.foot.caption.size(), caption_style, measure) + page_margin;
        room.per_row = title_height + title_gap + bottom_band(axes) + row_gap;
        arrangement = arrange(input, windows, room, measure);
        frame.cell_w = arrangement.cell.w;
        frame.cell_h = arrangement.cell.h;
        if (pass == 1) {
            layout.axes = map_axes(frame, input.geometry, measure);
            layout.columns = arrangement.columns;
            // A title wider than its map widens every column; rounding up keeps map positions on
            // whole units.
            const double column_width =
                std::ceil(std::max(arrangement.column_width, frame.width()));
            const double left = room.left;
            const double top = room.top;
            const double row_pitch = std::ceil(title_height + title_gap + frame.height() +
                                               bottom_band(layout.axes) + row_gap);
            for (int i = 0; i < count; ++i) {
                const int r = i / arrangement.columns;
                const int c = i % arrangement.columns;
                MapFrame f = frame;
                // On whole units, as the maps' sides are (fit_cells).
                f.x = std::ceil(left + c * (column_width + room.column_gap));
                f.y = std::ceil(top + r * row_pitch + title_height + title_gap);
                // The final panel ends its row even when that last row is short.
                const bool last_in_row = c == arrangement.columns - 1 || i == count - 1;
                const std::int32_t n = windows[static_cast<std::size_t>(i)];
                layout.panels[static_cast<std::size_t>(i)] = {
                    n, panel_title(input, n, arrangement.title_form), f,
                    AxisSides{c == 0, true, last_in_row}};
            }
            const int rows = (count + arrangement.columns - 1) / arrangement.columns;
            // From the first map's top to the last row's bottom band: the rows' pitches, less the
            // last row's gap and the first row's title.
            const double block_height = rows * row_pitch - row_gap - title_height - title_gap;
            const double down_title = measure.measure(layout.axes.down_title, label_style).width;
            // A down title longer than the maps' block pushes everything below it down.
            double y = top + title_height + title_gap + std::max(block_height, down_title) + 2.0;
            layout.along_title_y = y;
            y += title_height + part_gap;
            // This pass's legend boxes are what the bars below are placed from.
            plan_foot(frame, arrangement.cell.stretched, y);
            // The windows' key, when there is one, comes first and the final slip's next.
            const std::vector<Box>& boxes = layout.foot.legend.boxes;
            if (!window_maps.empty())
                layout.window_bar = bar_on_page(layout.window_key, boxes[0], page_margin, y);
            layout.final_bar =
                bar_on_page(layout.final_key, boxes[window_maps.empty() ? 0 : 1], page_margin, y);
        }
    }
    layout.star_radius = star_radius;
    // Only the height comes from the content: the foot's bottom plus a margin.
    layout.page = {print.width, layout.foot.bottom + page_margin};
    // A refusal already present is kept; page width is checked before cell size, and the cell size
    // checked is the second pass's.
    if (!layout.refusal) layout.refusal = page_width_problem(print);
    if (!layout.refusal) layout.refusal = cell_size_problem(shape, arrangement.cell, print.unit_pt);
    return layout;
}

// The panels' union box, started inverted so the first panel sets it, centres the along-strike
// title and bounds the side titles.
void draw_snapshots(Canvas& canvas, const SnapshotsInput& input, const SnapshotsLayout& layout) {
    draw_heading(canvas, layout.heading);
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
        // No arrows on an empty scale; otherwise the key's arrow scale, set in plan_foot, is
        // always present.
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

// The layout is made once and the drawing callback reads it by reference; heading_of gives the
// render options the same text as the heading.
Outcome write_snapshots_figure(const SnapshotsInput& input, FigureFormat format, ByteSink& sink,
                               std::vector<DrawnItem>* items) {
    const SnapshotsLayout layout = snapshots_layout(input);
    return write_laid_out(
        layout.refusal, format, layout.page,
        [&](Canvas& canvas) { draw_snapshots(canvas, input, layout); }, sink,
        render_options(input.print, heading_of(input)), items);
}

}  // namespace rate::inspect
