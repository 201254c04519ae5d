/*
 * Draws two pictures comparing models A and B. The first puts their moment-rate curves on shared
 * axes. The second shows their final-slip maps side by side on one colour scale, plus a B - A map
 * when their grids match. compare_input collects each model's moment series, final slip, cell size
 * and hypocentre into a ComparedMap and computes the difference. Each writer plans a layout from
 * that input alone (positions, ticks, captions, page size) and hands a drawing function to
 * write_laid_out. Drawing reads only what the layout fixed and measures text with the same styles.
 */
#include "figures/compare_figure.hpp"

#include <algorithm>
#include <cmath>

#include "figures/axis_ticks.hpp"
#include "figures/figure_legend.hpp"
#include "figures/map_axes.hpp"
#include "figures/slip_map.hpp"
#include "model/text_format.hpp"

namespace rate::inspect {

namespace {

// Keeps the curve plot's shape close to the single-model picture's; its height is also capped at
// half the print's maximum height.
constexpr double plot_aspect = 0.45;  // height over width, as the moment-rate picture's
constexpr double panel_gap = 28.0;

// The moment series is built only when both the fault's moment terms and sample interval are
// known. The km cell sizes are set only with a geometry; otherwise in_km stays false and the cell
// sizes keep ComparedMap's initial values.
ComparedMap compared(const KinematicModel& model, const PictureFault& fault) {
    ComparedMap m;
    m.name = model.name;
    if (fault.moment && fault.sample_interval_s) {
        m.moment = moment_series(model, *fault.moment, *fault.sample_interval_s);
        m.start_time_s = model.start_time_s;
    }
    m.final_slip = final_slip_field(model).slip;
    if (fault.geometry) {
        m.cell_along_km = fault.geometry->subfault_length_km;
        m.cell_down_km = fault.geometry->subfault_width_km;
        m.in_km = true;
    }
    if (fault.hypocentre) m.hypocentre = *fault.hypocentre;
    return m;
}

// The corners of a model's map in the frame: km from its hypocentre's centre.
struct Extent {
    double left, right, top, bottom;
};
// Cells are numbered from 1 and centred on their index, so a map spans 0.5 to n + 0.5, shifted by
// the hypocentre. With nl = 10, hypocentre l = 3 and 2 km cells: left = (0.5 - 3) * 2 = -5 km and
// right = (10.5 - 3) * 2 = 15 km.
Extent extent_of(const ComparedMap& m) {
    return {(0.5 - m.hypocentre.l) * m.cell_along_km,
            (m.final_slip.shape.nl + 0.5 - m.hypocentre.l) * m.cell_along_km,
            (0.5 - m.hypocentre.w) * m.cell_down_km,
            (m.final_slip.shape.nw + 0.5 - m.hypocentre.w) * m.cell_down_km};
}

// Blue through white to red, for B - A from -top to top.
Rgb diverging(double value, double top) {
    // Each channel moves linearly from white (255) toward blue or red by |t|. For example t = -0.5
    // gives a red channel of 255 + (33 - 255) * 0.5 = 144. top must be nonzero.
    const double t = std::clamp(value / top, -1.0, 1.0);
    const Rgb blue{33, 102, 172};
    const Rgb red{178, 24, 43};
    const Rgb end = t < 0.0 ? blue : red;
    const double s = std::fabs(t);
    const auto mix = [&](std::uint8_t to) {
        return static_cast<std::uint8_t>(std::lround(255.0 + (to - 255.0) * s));
    };
    return {mix(end.r), mix(end.g), mix(end.b)};
}

std::string heading_of(const CompareInput& in, const char* what) {
    return heading_text(in.title, what);
}

// -------- the moment-rate functions --------

struct CurveLayout {
    Page page{0.0, 0.0};
    Heading heading;
    std::optional<std::string> refusal;
    Box plot;
    double x_lo = 0.0;
    double x_hi = 1.0;
    double y_hi = 1.0;
    int exponent = 0;
    std::vector<AxisTick> x_ticks;
    std::vector<AxisTick> y_ticks;
    std::string y_title;
    double legend_y = 0.0;
    std::vector<std::string> caption;
    double caption_y = 0.0;

    // Maps data to the page. x runs from x_lo to x_hi across the plot's width. y runs from 0 at
    // the bottom to y_hi at the top, in units of 10^exponent.
    [[nodiscard]] double px(double x) const { return plot.x + (x - x_lo) / (x_hi - x_lo) * plot.w; }
    [[nodiscard]] double py(double y) const { return plot.bottom() - y / y_hi * plot.h; }
};

// A model without a moment series gets a sentence saying so. The peak clause is left out when
// peak.window is 0.
std::string curve_caption(const CompareInput& in) {
    std::string text =
        "Moment rate against time, each model on its own clock (window n at its end, start + "
        "n dt); B dashed.";
    for (const ComparedMap* m : {&in.a, &in.b}) {
        if (!m->moment) {
            text += " " + m->name + ": no moment-rate function, its rigidity or times not known.";
            continue;
        }
        const MomentRatePeak peak = peak_moment_rate(*m->moment);
        append(text, " %s: M0 = %s N m, Mw %.2f", m->name.c_str(),
               scientific_text(m->moment->total_nm, 3).c_str(), m->moment->mw);
        if (peak.window != 0) {
            append(text, ", peak %s N m/s at %s s", scientific_text(peak.rate_nm_s, 3).c_str(),
                   seconds_text(peak.time_s).c_str());
        }
        text += ".";
    }
    return text;
}

CurveLayout curve_layout(const CompareInput& in) {
    const TextMeasure measure;
    CurveLayout layout;
    // The x range starts pinned at 0. A model's start time joins the range only through its finite
    // samples, so a model with none adds nothing.
    double x_lo = 0.0;
    double x_hi = 0.0;
    double y_hi = 0.0;
    for (const ComparedMap* m : {&in.a, &in.b}) {
        if (!m->moment) continue;
        for (std::size_t i = 0; i < m->moment->time_s.size(); ++i) {
            const double t = m->moment->time_s[i];
            const double r = m->moment->moment_rate_nm_s[i];
            if (!std::isfinite(t) || !std::isfinite(r)) continue;
            x_lo = std::min({x_lo, t, m->start_time_s});
            x_hi = std::max(x_hi, t);
            y_hi = std::max(y_hi, r);
        }
    }
    // Rates are shown in units of 10^exponent, taken from the largest finite rate. A top of 4.2e18
    // gives exponent 18 and a scaled top of 4.2.
    if (y_hi > 0.0) layout.exponent = static_cast<int>(std::floor(std::log10(y_hi)));
    const double unit = std::pow(10.0, layout.exponent);
    y_hi /= unit;
    // These fallbacks keep both scales' divisions finite when no finite sample was found.
    if (!(x_hi > x_lo)) x_hi = x_lo + 1.0;
    if (!(y_hi > 0.0)) y_hi = 1.0;
    const PrintSize& print = in.print;
    layout.heading = plan_heading(heading_of(in, "moment-rate functions"), print.width, measure);
    const double label_height = measure.measure("0", label_style).height();
    // The width of the y tick labels is guessed before the ticks exist, from the top value at a
    // step of an eighth. That guess sizes the plot.
    const double guess = measure.measure(tick_label(y_hi, y_hi / 8), tick_style).width;
    const double plot_width = std::floor(std::max(
        print.width - 2 * page_margin - label_height - 6.0 - guess - tick_length - tick_gap - 12.0,
        40.0));
    const double plot_height =
        std::ceil(std::min(plot_width * plot_aspect, std::max(print.max_height / 2, 40.0)));
    // Aims for about twelve x steps and widens the range outward to whole steps. The 1e-9 keeps a
    // value already on a step from moving a further step: a range of 0 to 86 gives step 10 and an
    // axis from 0 to 90.
    double step = nice_step_at_least((x_hi - x_lo) / 12.0);
    layout.x_lo = std::floor(x_lo / step + 1e-9) * step;
    layout.x_hi = std::ceil(x_hi / step - 1e-9) * step;
    layout.x_ticks =
        spaced_ticks(layout.x_lo, layout.x_hi, plot_width / (layout.x_hi - layout.x_lo), true, 8.0,
                     measure, step);
    step = nice_step_at_least(y_hi / 8.0);
    layout.y_hi = std::ceil(y_hi / step - 1e-9) * step;
    layout.y_ticks =
        spaced_ticks(0.0, layout.y_hi, plot_height / layout.y_hi, false, 8.0, measure, step);
    double label_width = 0.0;
    for (AxisTick& t : layout.y_ticks) {
        // Reverses each y tick's offset within plot_height, so 0 ends at the bottom edge, where py
        // puts it.
        t.at = plot_height - t.at;
        label_width = std::max(label_width, measure.measure(t.label, tick_style).width);
    }
    layout.y_title = "moment rate (" + power_of_ten(layout.exponent) + " N m/s)";
    layout.legend_y = layout.heading.bottom;
    // Leaves room for the two legend lines between the heading and the plot.
    const double top = layout.legend_y + 2 * (label_height + 4.0) + part_gap;
    const double left = page_margin + label_height + 6.0 + label_width + tick_length + tick_gap;
    layout.plot = {std::ceil(left), std::ceil(top), plot_width, plot_height};
    const double width = print.width;
    double y = layout.plot.bottom() + tick_length + tick_gap + 2 * label_height + 2.0 + part_gap;
    layout.caption = wrap_text(curve_caption(in), caption_style, width - 2 * page_margin, measure);
    layout.caption_y = y;
    y += lines_height(layout.caption.size(), caption_style, measure);
    layout.page = {width, std::ceil(y + page_margin)};
    // The whole layout is still planned when the print width is refused; write_laid_out is given
    // the refusal to act on.
    layout.refusal = page_width_problem(print);
    return layout;
}

void draw_curves(Canvas& canvas, const CompareInput& in, const CurveLayout& layout) {
    cairo_t* cr = canvas.cr();
    draw_heading(canvas, layout.heading);
    const double label_height = canvas.measure("0", label_style).height();
    double y = layout.legend_y;
    for (const auto& [m, colour] : {std::pair{&in.a, curve_a}, std::pair{&in.b, curve_b}}) {
        cairo_save(cr);
        const double dash[] = {7.0, 4.0};
        // A dash count of zero means a solid line, so the legend sample matches each curve: A
        // solid, B dashed.
        cairo_set_dash(cr, dash, m == &in.b ? 2 : 0, 0.0);
        canvas.line(page_margin, y + label_height / 2, page_margin + 24.0, y + label_height / 2,
                    colour, 2.4);
        cairo_restore(cr);
        canvas.text((m == &in.a ? "A: " : "B: ") + m->name, label_style, page_margin + 30.0, y,
                    Align::start, Align::start);
        y += label_height + 4.0;
    }
    const Box& plot = layout.plot;
    canvas.mark_data(plot);
    const double unit = std::pow(10.0, layout.exponent);
    cairo_save(cr);
    cairo_rectangle(cr, plot.x, plot.y, plot.w, plot.h);
    // Clips the curves to the plot box, so no segment spills over the axes or labels.
    cairo_clip(cr);
    for (const auto& [m, colour] : {std::pair{&in.a, curve_a}, std::pair{&in.b, curve_b}}) {
        if (!m->moment) continue;
        // From nothing, as the moment-rate picture draws it.
        cairo_move_to(cr, layout.px(m->start_time_s), layout.py(0.0));
        // A non-finite sample breaks the line. The next finite sample starts a new subpath with
        // move_to instead of joining across the gap.
        bool drawing = true;
        for (std::size_t i = 0; i < m->moment->time_s.size(); ++i) {
            const double t = m->moment->time_s[i];
            const double r = m->moment->moment_rate_nm_s[i] / unit;
            if (!std::isfinite(t) || !std::isfinite(r)) {
                drawing = false;
                continue;
            }
            if (drawing) {
                cairo_line_to(cr, layout.px(t), layout.py(r));
            } else {
                cairo_move_to(cr, layout.px(t), layout.py(r));
                drawing = true;
            }
        }
        // Each model's path is stroked on its own, so each gets its own colour and dash.
        set_colour(cr, colour);
        cairo_set_line_width(cr, 2.0);
        // B dashed, so that where the two agree both still show.
        const double dash[] = {7.0, 4.0};
        cairo_set_dash(cr, dash, m == &in.b ? 2 : 0, 0.0);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // The ticks count from the plot's left edge, x_lo.
    draw_framed_ticks(canvas, plot, layout.x_ticks, layout.y_ticks, {}, AxisSides{});
    canvas.text("time (s)", label_style, plot.x + plot.w / 2,
                plot.bottom() + tick_length + tick_gap + label_height + 2.0, Align::centre,
                Align::start);
    canvas.text_upwards(layout.y_title, label_style, page_margin + label_height / 2,
                        plot.y + plot.h / 2);
    draw_lines(canvas, layout.caption, caption_style, page_margin, layout.caption_y);
}

// -------- the final-slip maps --------

struct Panel {
    const ComparedMap* model;  // nullptr for the difference
    const SubfaultField* field;
    Box box;  // the frame's, on the page
    std::string title;
};

// The maps' plan. frame is the union of both models' extents in km (or cells) from the hypocentre,
// and every panel uses that frame, so the hypocentres line up.
struct MapsLayout {
    Page page{0.0, 0.0};
    Heading heading;
    std::optional<std::string> refusal;
    Extent frame{0.0, 0.0, 0.0, 0.0};
    double px_per_km = 1.0;
    std::vector<Panel> panels;
    std::vector<AxisTick> along;
    std::vector<AxisTick> down;
    std::string along_title;
    std::string down_title;
    ColourKey key;
    double key_y = 0.0;
    double difference_top = 0.0;
    std::vector<std::string> caption;
    double caption_y = 0.0;
};

// The km wording is used only when both models have a geometry, matching the frame compare_input
// chose.
std::string maps_caption(const CompareInput& in, const MapsLayout& layout) {
    std::string text = "Final slip of A and B on one colour scale";
    text += in.a.in_km && in.b.in_km
                ? ", in km along strike and down dip from each model's hypocentre (the star)."
                : ", in subfaults from each model's hypocentre (the star; W1 L1 where not known).";
    if (in.difference) {
        append(text,
               " B - A on the grid they share: blue where B slipped less, red where more, up "
               "to %s m.",
               metres_text(layout.difference_top).c_str());
    } else {
        text += " Their grids differ: no difference map.";
    }
    // Counts the non-finite values across both slip maps, from the shared colour scale.
    if (layout.key.scale.not_finite > 0) {
        append(text, " Not finite (grey, crossed): %s.",
               counted(layout.key.scale.not_finite, "value", "values").c_str());
    }
    return text;
}

MapsLayout maps_layout(const CompareInput& in) {
    const TextMeasure measure;
    MapsLayout layout;
    const Extent ea = extent_of(in.a);
    const Extent eb = extent_of(in.b);
    // One frame spanning both maps, so the same offset from the hypocentre sits at the same place
    // in every panel, with the hypocentre at frame 0.
    layout.frame = {std::min(ea.left, eb.left), std::max(ea.right, eb.right),
                    std::min(ea.top, eb.top), std::max(ea.bottom, eb.bottom)};
    const Extent& f = layout.frame;
    const PrintSize& print = in.print;
    layout.heading = plan_heading(heading_of(in, "final slip"), print.width, measure);
    const int panels = in.difference ? 3 : 2;
    // A guess of the left band, which the ticks then keep.
    const double band = page_margin + 2 * measure.measure("0", label_style).height() + 6.0 +
                        measure.measure("-100", tick_style).width + tick_length + tick_gap;
    // The width left for each panel after the left band, the right margin, the 12-point slack and
    // the gaps. For example print 600, band 60, margin 20 and three panels give (600 - 60 - 20 -
    // 12 - 56) / 3 ≈ 150.7.
    const double across =
        (print.width - band - page_margin - 12.0 - (panels - 1) * panel_gap) / panels;
    // One scale for all panels: the smaller of the width fit and the height cap, never below 1e-6,
    // so panel sizes stay positive.
    layout.px_per_km = std::max(std::min(across / (f.right - f.left),
                                         std::max(print.max_height / 2, 40.0) / (f.bottom - f.top)),
                                1e-6);
    const double w = (f.right - f.left) * layout.px_per_km;
    const double h = (f.bottom - f.top) * layout.px_per_km;
    const bool km = in.a.in_km && in.b.in_km;
    layout.along_title = km ? "along strike from the hypocentre (km)" : "along strike (subfaults)";
    layout.down_title = km ? "down dip (km)" : "down dip (subfaults)";
    double step = nice_step_at_least((f.right - f.left) / 8.0);
    // Ticks begin at the first whole step at or after the frame's left edge, and spaced_ticks
    // measures from that start. along_offset moves them back onto the frame: a left edge of -7
    // with step 5 starts at -5, 2 km in from the edge.
    layout.along = spaced_ticks(step * std::ceil(f.left / step - 1e-9), f.right, layout.px_per_km,
                                true, 8.0, measure, step);
    const double along_offset =
        (step * std::ceil(f.left / step - 1e-9) - f.left) * layout.px_per_km;
    for (AxisTick& t : layout.along)
        t.at += along_offset;
    step = nice_step_at_least((f.bottom - f.top) / 8.0);
    layout.down = spaced_ticks(step * std::ceil(f.top / step - 1e-9), f.bottom, layout.px_per_km,
                               false, 8.0, measure, step);
    const double down_offset = (step * std::ceil(f.top / step - 1e-9) - f.top) * layout.px_per_km;
    double down_width = 0.0;
    for (AxisTick& t : layout.down) {
        t.at += down_offset;
        down_width = std::max(down_width, measure.measure(t.label, tick_style).width);
    }

    const double label_height = measure.measure("0", label_style).height();
    const double left = page_margin + label_height + 6.0 + down_width + tick_length + tick_gap;
    const double top = layout.heading.bottom + label_height + 6.0;
    double x = std::ceil(left);
    layout.panels.push_back({&in.a, &in.a.final_slip, {x, top, w, h}, "A: " + in.a.name});
    x += w + panel_gap;
    layout.panels.push_back({&in.b, &in.b.final_slip, {x, top, w, h}, "B: " + in.b.name});
    if (in.difference) {
        x += w + panel_gap;
        layout.panels.push_back({nullptr, &*in.difference, {x, top, w, h}, "B - A"});
        // difference_top becomes the largest finite |B - A|.
        for (double v : in.difference->values) {
            if (std::isfinite(v))
                layout.difference_top = std::max(layout.difference_top, std::fabs(v));
        }
    }
    const SubfaultField* maps[] = {&in.a.final_slip, &in.b.final_slip};
    layout.key.title = "final slip (m)";
    // Both slip maps feed one scale, so A and B share colours. The difference uses its own
    // diverging scale instead.
    layout.key.scale = colour_scale(maps, std::nullopt);
    // Differences of rounding stay white: the scale reaches a hundredth of
    // the slip's at least.
    if (!layout.key.scale.empty) {
        layout.difference_top = std::max(layout.difference_top, layout.key.scale.top / 100.0);
    }
    plan_colour_key(layout.key, measure, print.width - 2 * page_margin);
    const double below = top + h + tick_length + tick_gap + 2 * label_height + 2.0 + part_gap;
    layout.key_y = below;
    // The page grows past print.width when the panels need more room.
    const double width = std::max(print.width, std::ceil(x + w + page_margin + 12.0));
    double y = below + layout.key.height + part_gap;
    layout.caption =
        wrap_text(maps_caption(in, layout), caption_style, width - 2 * page_margin, measure);
    layout.caption_y = y;
    y += lines_height(layout.caption.size(), caption_style, measure);
    layout.page = {width, std::ceil(y + page_margin)};
    layout.refusal = page_width_problem(print);
    return layout;
}

void draw_panel(Canvas& canvas, const MapsLayout& layout, const Panel& panel) {
    // The difference panel has no model, so it places its cells with A's cell size and hypocentre.
    const ComparedMap& owner = panel.model != nullptr ? *panel.model : *layout.panels[0].model;
    const SubfaultField& field = *panel.field;
    const double s = layout.px_per_km;
    canvas.mark_data(panel.box);
    // Cells meet on whole units; without antialiasing no seam shows at any scale.
    cairo_save(canvas.cr());
    cairo_set_antialias(canvas.cr(), CAIRO_ANTIALIAS_NONE);
    for (std::int32_t iw = 1; iw <= field.shape.nw; ++iw) {
        for (std::int32_t il = 1; il <= field.shape.nl; ++il) {
            // Cell il spans il - 0.5 to il + 0.5 in index units, measured from the hypocentre and
            // scaled to km.
            const double x0 = (il - 0.5 - owner.hypocentre.l) * owner.cell_along_km;
            const double y0 = (iw - 0.5 - owner.hypocentre.w) * owner.cell_down_km;
            // Edges on whole pixels, so that neighbours meet without a seam.
            const double left = std::round(panel.box.x + (x0 - layout.frame.left) * s);
            const double top = std::round(panel.box.y + (y0 - layout.frame.top) * s);
            const double right =
                std::round(panel.box.x + (x0 + owner.cell_along_km - layout.frame.left) * s);
            const double bottom =
                std::round(panel.box.y + (y0 + owner.cell_down_km - layout.frame.top) * s);
            const Box cell{left, top, right - left, bottom - top};
            const double v = field.at(il, iw);
            if (!std::isfinite(v)) {
                canvas.not_finite_mark(cell);
            } else if (panel.model == nullptr) {
                canvas.fill(cell,
                            diverging(v, layout.difference_top > 0 ? layout.difference_top : 1.0));
            } else {
                canvas.fill(cell, layout.key.scale.empty
                                      ? viridis(0)
                                      : viridis(colour_level(v, layout.key.scale.top)));
            }
        }
    }
    cairo_restore(canvas.cr());
    // Frame position 0 is the hypocentre, so the star goes where frame 0 lands in this panel.
    canvas.star(panel.box.x - layout.frame.left * s, panel.box.y - layout.frame.top * s, 8.0);
}

void draw_maps(Canvas& canvas, const MapsLayout& layout) {
    draw_heading(canvas, layout.heading);
    const double label_height = canvas.measure("0", label_style).height();
    for (std::size_t i = 0; i < layout.panels.size(); ++i) {
        const Panel& p = layout.panels[i];
        canvas.text(p.title, label_style, p.box.x, p.box.y - label_height - 6.0, Align::start,
                    Align::start);
        draw_panel(canvas, layout, p);
        draw_framed_ticks(canvas, p.box, layout.along, layout.down, {},
                          AxisSides{i == 0, true, false});
    }
    const Box& first = layout.panels.front().box;
    // The axis titles are set once, under and to the left of the first panel.
    canvas.text(layout.along_title, label_style, first.x + first.w / 2,
                first.bottom() + tick_length + tick_gap + label_height + 2.0, Align::centre,
                Align::start);
    canvas.text_upwards(layout.down_title, label_style, page_margin + label_height / 2,
                        first.y + first.h / 2);
    draw_colour_key(canvas, layout.key, page_margin, layout.key_y);
    draw_lines(canvas, layout.caption, caption_style, page_margin, layout.caption_y);
}

}  // namespace

CompareInput compare_input(const KinematicModel& a, const PictureFault& fa, const KinematicModel& b,
                           const PictureFault& fb, const PictureStyle& style) {
    CompareInput in{compared(a, fa), compared(b, fb), std::nullopt, "", print_size(style)};
    // Both stems, unless --title names one.
    in.title = style.title
                   ? *style.title
                   : title_of(PictureStyle{}, a.name) + " and " + title_of(PictureStyle{}, b.name);
    // One frame: kilometres only where both have them.
    if (!in.a.in_km || !in.b.in_km) {
        for (ComparedMap* m : {&in.a, &in.b}) {
            // Cells of 1 make both frames count subfaults; mixing km with subfaults would misplace
            // one map against the other.
            m->cell_along_km = m->cell_down_km = 1.0;
            m->in_km = false;
        }
    }
    // A difference needs the same grid shape and, in km, the same cell sizes. Values are
    // subtracted element by element in the fields' shared order.
    if (in.a.final_slip.shape == in.b.final_slip.shape &&
        (!in.a.in_km || !in.b.in_km ||
         (in.a.cell_along_km == in.b.cell_along_km && in.a.cell_down_km == in.b.cell_down_km))) {
        SubfaultField d = in.b.final_slip;
        for (std::size_t i = 0; i < d.values.size(); ++i)
            d.values[i] -= in.a.final_slip.values[i];
        in.difference = std::move(d);
    }
    return in;
}

// The layout is planned before writing. The lambda holds it by reference and runs inside
// write_laid_out, while the layout is still alive.
Outcome write_compare_moment_rate(const CompareInput& input, FigureFormat format, ByteSink& sink,
                                  std::vector<DrawnItem>* items) {
    const CurveLayout layout = curve_layout(input);
    return write_laid_out(
        layout.refusal, format, layout.page,
        [&](Canvas& canvas) { draw_curves(canvas, input, layout); }, sink,
        render_options(input.print, heading_of(input, "moment-rate functions")), items);
}

// Same order as the curves: plan the layout, then write it with the maps' heading as the document
// title.
Outcome write_compare_maps(const CompareInput& input, FigureFormat format, ByteSink& sink,
                           std::vector<DrawnItem>* items) {
    const MapsLayout layout = maps_layout(input);
    return write_laid_out(
        layout.refusal, format, layout.page, [&](Canvas& canvas) { draw_maps(canvas, layout); },
        sink, render_options(input.print, heading_of(input, "final slip")), items);
}

}  // namespace rate::inspect
