/*
 * Lays out and draws the final-slip page: a map of cells coloured by slip, rake arrows,
 * rupture-onset contours with labels, the hypocentre's star, axes, a colour key, a legend and a
 * caption. final_slip_layout does all the measuring and placing ahead of time. It records a
 * refusal when the page or its cells cannot be printed. The draw functions only read that layout,
 * so it must come from the same input they are given. write_final_slip_figure joins the two
 * through write_laid_out, which skips drawing when the layout is refused.
 */
#include "figures/final_slip_figure.hpp"

#include <algorithm>
#include <cmath>

#include "figures/axis_ticks.hpp"
#include "figures/contour_lines.hpp"
#include "model/quantities.hpp"
#include "model/text_format.hpp"

namespace rate::inspect {

namespace {

constexpr double arrow_spacing = 22.0;  // units between arrows at least
constexpr int contour_count = 6;        // about as many lines as this
constexpr double star_radius = 7.0;

std::string heading_of(const FinalSlipInput& input) {
    return heading_text(input.title, input.what);
}

// Reads layout.key.arrows and the contour step, so it must run after both are planned, as
// plan_foot does.
std::string caption_of(const FinalSlipInput& input, const FinalSlipLayout& layout,
                       Stretch stretched) {
    if (input.caption) return *input.caption;
    std::string text =
        "Final slip of every subfault. Arrows show the final rake, their length "
        "the slip";
    // A block above 1 means each arrow averages a block × block square of subfaults.
    if (layout.key.arrows && layout.key.arrows->block > 1) {
        append(text, " (each the mean of %d × %d subfaults)", layout.key.arrows->block,
               layout.key.arrows->block);
    }
    append(text, "; none below %g %% of the scale's top.", arrow_share * 100);
    text += stretch_note(stretched, "the map is");
    if (layout.contour_step_s > 0.0) {
        append(text,
               " Contours every %s s: the time at which a subfault first reaches %g %% of its "
               "final slip.",
               seconds_text(layout.contour_step_s).c_str(), onset_share * 100);
    } else if (input.onset_s) {
        text += " No rupture-onset contours: too few onset times differ.";
    }
    if (layout.key.scale.above > 0) {
        append(text, " Above %s m, drawn in the top colour: %s.",
               metres_text(layout.key.scale.top).c_str(),
               counted(layout.key.scale.above, "value", "values").c_str());
    }
    if (layout.key.scale.not_finite > 0) {
        append(text, " Not finite (grey, crossed): %s.",
               counted(layout.key.scale.not_finite, "value", "values").c_str());
    }
    if (layout.key.scale.empty) text += " No subfault slips.";
    return text;
}

// Round times between the earliest and the latest onset, about contour_count of them.
std::vector<double> contour_levels_of(const SubfaultField& onset, double& step) {
    // Non-finite onsets are skipped. If none is finite, lo stays infinite and hi minus infinite,
    // and the test below returns no levels.
    double lo = INFINITY;
    double hi = -INFINITY;
    for (double v : onset.values) {
        if (!std::isfinite(v)) continue;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    step = 0.0;
    // If every onset is equal (say all 3.0 s) or none is finite, there is no range: no levels and
    // a zero step.
    if (!(hi > lo)) return {};
    // Aims at about contour_count intervals over the range: for onsets from 0.5 to 12.5 s, (12.5 −
    // 0.5) / 6 = 2 s is handed to nice_step_at_least.
    step = nice_step_at_least((hi - lo) / contour_count);
    std::vector<double> levels;
    for (double v : ticks_within(lo, hi, step)) {
        // A line at the earliest time would only ring the first subfaults' centres.
        if (v > lo) levels.push_back(v);
    }
    // Callers read a zero step as no contours; the caption and the legend both test for it.
    if (levels.empty()) step = 0.0;
    return levels;
}

using ContourLines = std::vector<std::vector<Segment>>;

void draw_contour_lines(Canvas& canvas, const MapFrame& f, const ContourLines& lines) {
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The path is rebuilt on each pass because stroking consumes it. The wide dark stroke, with
    // the narrower white one over it, leaves each line white with dark edges 0.8 units wide.
    for (int pass = 0; pass < 2; ++pass) {
        // Every dark edge first, so that no edge crosses another line's white.
        for (const auto& segments : lines) {
            for (const Segment& s : segments) {
                cairo_move_to(cr, f.px(s.a.x), f.py(s.a.y));
                cairo_line_to(cr, f.px(s.b.x), f.py(s.b.y));
            }
        }
        set_colour(cr, pass == 0 ? Rgb{40, 40, 40} : white);
        cairo_set_line_width(cr, pass == 0 ? contour_width + 1.6 : contour_width);
        cairo_stroke(cr);
    }
    // Gives the line cap, width and colour back to the caller.
    cairo_restore(cr);
}

// One label per line, on a piece of it where the label fits inside the
// map and clear of the other labels and of the hypocentre's star, whatever
// the cells' size: the pieces are tried from the middle of the line out.
void draw_contour_labels(Canvas& canvas, const MapFrame& f, const ContourLines& lines,
                         const std::vector<double>& levels, std::optional<Box> star) {
    // Starts with the star, so labels keep clear of it as they do of each other.
    std::vector<Box> placed;
    if (star) placed.push_back(*star);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // levels[i] labels lines[i]: draw_final_slip_map builds both from layout.contour_levels,
        // in the same order.
        const std::string label = seconds_text(levels[i]) + " s";
        const TextSize size = canvas.measure(label, tick_style);
        const std::vector<Segment>& segments = lines[i];
        // A line with no segments gets no label, and the modulo below never sees zero.
        for (std::size_t k = 0; k < segments.size(); ++k) {
            // From the middle of the line outwards.
            const std::size_t j = (segments.size() / 2 + k) % segments.size();
            const double x = f.px((segments[j].a.x + segments[j].b.x) / 2);
            const double y = f.py((segments[j].a.y + segments[j].b.y) / 2);
            // Widened by 2 units on each side so that the white backing clears the text.
            const Box box{x - size.width / 2 - 2, y - size.height() / 2, size.width + 4,
                          size.height()};
            if (!box.inside(f.box())) continue;
            if (std::any_of(placed.begin(), placed.end(),
                            [&](const Box& b) { return b.overlaps(box); }))
                continue;
            // The white box hides the contour beneath the label.
            canvas.fill(box, white);
            canvas.text(label, tick_style, x, y, Align::centre, Align::centre, black,
                        ItemKind::text_on_data);
            placed.push_back(box);
            // Only the first piece that fits is used; a line on which no piece fits is left
            // unlabelled.
            break;
        }
    }
}

}  // namespace

FinalSlipLayout final_slip_layout(const FinalSlipInput& input) {
    const TextMeasure measure;
    FinalSlipLayout layout;
    const PrintSize& print = input.print;
    const GridShape shape = input.final_slip.slip.shape;
    layout.heading = plan_heading(heading_of(input), print.width, measure);

    const double title_height = measure.measure("0", label_style).height();
    const double axis_title = title_height + 6.0;
    const double room_across = print.width - 2 * page_margin;
    const SubfaultField* maps[] = {&input.final_slip.slip};
    layout.key.title = input.key_what.value_or(input.what) + " (m)";
    layout.key.scale = colour_scale(maps, input.max_m);
    if (input.onset_s)
        layout.contour_levels = contour_levels_of(*input.onset_s, layout.contour_step_s);

    // Runs in each fitting pass and once more at the final y. The arrow scale depends on the
    // frame's cells and the caption reads the arrows, so this order of steps must stay.
    auto plan_foot = [&](Stretch stretched, double y) {
        layout.key.arrows = arrow_scale_for(layout.frame, layout.key.scale.top, arrow_spacing);
        plan_colour_key(layout.key, measure, room_across);
        std::vector<LegendEntry> entries;
        entries.push_back(colour_key_entry(layout.key));
        if (layout.contour_step_s > 0.0)
            entries.push_back(onset_contour_entry(measure, layout.contour_step_s));
        if (input.hypocentre) entries.push_back(hypocentre_entry(measure));
        if (layout.key.scale.not_finite > 0) entries.push_back(not_finite_entry(measure));
        entries.push_back(orientation_entry(measure, input.geometry));
        layout.foot = plan_legend_and_caption(
            std::move(entries), caption_of(input, layout, stretched), y, print.width, measure);
    };

    // The bands beside the map depend on its ticks, and they on its size:
    // fitted once with a first guess, then with that fit's bands.
    layout.frame = {shape, 0.0, 0.0, 1.0, 1.0};
    // The first guess ignores the bands and allows up to half the page's height. It only gives
    // ticks to measure; the second pass fits the cells to what the first pass's bands leave.
    CellSize cell = fit_cells(shape, input.geometry, room_across, print.max_height / 2, 0.0);
    for (int pass = 0; pass < 2; ++pass) {
        layout.frame.cell_w = cell.w;
        layout.frame.cell_h = cell.h;
        layout.axes = map_axes(layout.frame, input.geometry, measure);
        plan_foot(cell.stretched, 0.0);
        const MapAxes& axes = layout.axes;
        const double left = page_margin + axis_title + left_band(axes);
        // The depth title's room is added only when there are depth ticks.
        const double right = right_band(axes) + (axes.depth.empty() ? 0.0 : axis_title) +
                             page_margin + 6.0;  // the last along label's overhang
        const double top = layout.heading.bottom + title_height / 2;
        const double below = bottom_band(axes) + 2.0 + title_height + part_gap +
                             layout.foot.legend.height + part_gap +
                             lines_height(layout.foot.caption.size(), caption_style, measure) +
                             page_margin;
        // If the heading and the bands leave no room, the fit falls back to half the page's
        // maximum height.
        const double height = print.max_height - top - below;
        cell = fit_cells(shape, input.geometry, print.width - left - right,
                         height > 0.0 ? height : print.max_height / 2, 1.6 * title_height);
        // Rounded up to whole units.
        layout.frame.x = std::ceil(left);
        layout.frame.y = std::ceil(top);
    }
    // The second pass's fit is kept, and the axes are measured again for it.
    layout.frame.cell_w = cell.w;
    layout.frame.cell_h = cell.h;
    layout.axes = map_axes(layout.frame, input.geometry, measure);
    const MapAxes& axes = layout.axes;

    const double down_title = measure.measure(axes.down_title, label_style).width;
    // The foot starts below the map and its bottom band, or lower still when the down title's
    // length is greater.
    double y = layout.frame.y + std::max(layout.frame.height() + bottom_band(axes), down_title);
    layout.along_title_y = y + 2.0;
    y += 2.0 + title_height + part_gap;
    plan_foot(cell.stretched, y);
    // front() is the colour key's box, which plan_foot always puts first among the legend entries.
    layout.bar = bar_on_page(layout.key, layout.foot.legend.boxes.front(), page_margin, y);
    layout.star_radius = star_radius;
    // The page is exactly as tall as its content, whatever max_height would allow.
    layout.page = {print.width, layout.foot.bottom + page_margin};
    layout.refusal = page_width_problem(print);
    // A width problem is reported first; the cells are checked only when the width passes.
    if (!layout.refusal) layout.refusal = cell_size_problem(shape, cell, print.unit_pt);
    return layout;
}

void draw_final_slip_map(Canvas& canvas, const FinalSlipInput& input,
                         const FinalSlipLayout& layout) {
    const MapFrame& f = layout.frame;
    // Cells come first, then contour lines, arrows and labels, each drawn over the last.
    draw_slip_cells(canvas, f, input.final_slip.slip, layout.key.scale.top);
    ContourLines lines;
    if (input.onset_s) {
        for (double level : layout.contour_levels)
            lines.push_back(contour_segments(*input.onset_s, level));
    }
    draw_contour_lines(canvas, f, lines);
    // With an empty scale no arrows are drawn, and key.arrows is never read.
    if (!layout.key.scale.empty) draw_rake_arrows(canvas, f, input.final_slip, *layout.key.arrows);
    std::optional<Box> star;
    if (input.hypocentre) {
        const Box c = f.cell(input.hypocentre->l, input.hypocentre->w);
        const double r = star_radius_for(c.w, c.h, layout.star_radius);
        // A square as wide as star_radius_for gives for that cell, centred on it, for the labels
        // to avoid.
        star = Box{c.x + c.w / 2 - r, c.y + c.h / 2 - r, 2 * r, 2 * r};
    }
    draw_contour_labels(canvas, f, lines, layout.contour_levels, star);
}

void draw_final_slip_frame(Canvas& canvas, const FinalSlipInput& input,
                           const FinalSlipLayout& layout) {
    // Called after the map, so the star, axes and legend lie above the cells.
    draw_heading(canvas, layout.heading);
    const MapFrame& f = layout.frame;
    if (input.hypocentre) draw_hypocentre(canvas, f, *input.hypocentre, layout.star_radius);
    draw_map_axes(canvas, f, layout.axes, AxisSides{});

    const MapAxes& axes = layout.axes;
    const Box box = f.box();
    canvas.text(axes.along_title, label_style, box.x + box.w / 2, layout.along_title_y,
                Align::centre, Align::start);
    draw_side_titles(canvas, axes, page_margin, box.right(), box.y, box.y + box.h);
    draw_legend_and_caption(canvas, layout.foot);
}

void draw_final_slip(Canvas& canvas, const FinalSlipInput& input, const FinalSlipLayout& layout) {
    draw_final_slip_map(canvas, input, layout);
    draw_final_slip_frame(canvas, input, layout);
}

Outcome write_final_slip_figure(const FinalSlipInput& input, FigureFormat format, ByteSink& sink,
                                std::vector<DrawnItem>* items) {
    const FinalSlipLayout layout = final_slip_layout(input);
    // The lambda captures the layout by reference, and write_laid_out runs it only when
    // layout.refusal is empty. The PDF's title is the heading.
    return write_laid_out(
        layout.refusal, format, layout.page,
        [&](Canvas& canvas) { draw_final_slip(canvas, input, layout); }, sink,
        render_options(input.print, heading_of(input)), items);
}

}  // namespace rate::inspect
