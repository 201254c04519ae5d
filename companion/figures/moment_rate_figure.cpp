/*
 * Lays out and draws a filled curve: moment rate against time when a MomentSeries is given,
 * otherwise the slip summed per window against the window number. moment_rate_layout computes the
 * curve, a power-of-ten exponent for its axis, axis ranges that end on ticks, the plot box and the
 * caption. draw_moment_rate and moment_rate_marks recompute the curve with layout.exponent, so
 * they match the layout's scaling. Non-finite points are skipped in the ranges, the peak and the
 * drawing, and counted in the caption.
 */
#include "figures/moment_rate_figure.hpp"

#include <algorithm>
#include <cmath>

#include "figures/axis_ticks.hpp"
#include "model/text_format.hpp"

namespace rate::inspect {

namespace {

// The planned plot height as a share of its width, before the limit set by the page height.
constexpr double plot_aspect = 0.45;  // height over width

std::string heading_of(const MomentRateInput& input) {
    return heading_text(input.title,
                        input.moment ? "moment-rate function" : "sum of slip per window");
}

struct Peak {
    double x = 0.0;
    double y = 0.0;  // in the curve's unit
    bool found = false;
};

// The first of equal largest finite y values wins; found stays false when no point is finite.
Peak peak_of(const std::vector<CurvePoint>& points) {
    Peak peak;
    for (const CurvePoint& p : points) {
        if (std::isfinite(p.x) && std::isfinite(p.y) && (!peak.found || p.y > peak.y)) {
            peak = {p.x, p.y, true};
        }
    }
    return peak;
}

long long not_finite_count(const std::vector<CurvePoint>& points) {
    return std::count_if(points.begin(), points.end(), [](const CurvePoint& p) {
        return !std::isfinite(p.x) || !std::isfinite(p.y);
    });
}

// Given the unscaled curve, so the moment peak is in N m/s whatever exponent the axis uses.
std::string caption_of(const MomentRateInput& input, const std::vector<CurvePoint>& points) {
    const Peak peak = peak_of(points);
    std::string text;
    if (input.moment) {
        const MomentSeries& m = *input.moment;
        append(text, "M0 = %s N m, Mw %.2f.", scientific_text(m.total_nm, 3).c_str(), m.mw);
        if (peak.found) {
            append(text, " Peak moment rate %s N m/s at t = %s s.",
                   scientific_text(peak.y, 3).c_str(), seconds_text(peak.x).c_str());
        }
    } else {
        text =
            "Sum of slip over all subfaults in each window (no fault description, so no "
            "moment).";
        // The total adds each finite value, the leading zero point included at no cost; the peak's
        // x is the window number, printed without decimals.
        double total = 0.0;
        for (const CurvePoint& p : points) {
            if (std::isfinite(p.y)) total += p.y;
        }
        if (peak.found) {
            append(text, " Peak %s m in window %.0f; %s m over all windows.",
                   metres_text(peak.y).c_str(), peak.x, metres_text(total).c_str());
        }
    }
    const long long bad = not_finite_count(points);
    if (bad > 0) {
        append(text, " Not finite, left out of the curve: %s.",
               counted(bad, "value", "values").c_str());
    }
    return text;
}

// Ticks from `lo` to `hi` at `px_per_unit`, about a dozen at most.
std::vector<AxisTick> ticks_for(double lo, double hi, double px_per_unit, bool horizontal,
                                const TextMeasure& measure, double& step) {
    // The first step is at least a twelfth of the range; spaced_ticks then widens it while labels
    // would come closer than 8 units one above another.
    step = nice_step_at_least((hi - lo) / 12.0);
    return spaced_ticks(lo, hi, px_per_unit, horizontal, 8.0, measure, step);
}

}  // namespace

std::vector<CurvePoint> moment_rate_curve(const MomentRateInput& input, int exponent) {
    std::vector<CurvePoint> points;
    if (input.moment) {
        const MomentSeries& m = *input.moment;
        const double unit = std::pow(10.0, exponent);
        const std::size_t n = std::min(m.time_s.size(), m.moment_rate_nm_s.size());
        // A zero point at the start time comes first so the curve rises from zero; only entries
        // present in both series are used, and extra ones are ignored.
        points.push_back({input.start_time_s, 0.0});
        for (std::size_t i = 0; i < n; ++i)
            points.push_back({m.time_s[i], m.moment_rate_nm_s[i] / unit});
    } else {
        // Without moment, x is the window number from 1, after a zero point at 0.
        points.push_back({0.0, 0.0});
        for (std::size_t i = 0; i < input.slip_sum_m.size(); ++i) {
            points.push_back({static_cast<double>(i + 1), input.slip_sum_m[i]});
        }
    }
    return points;
}

MomentRateLayout moment_rate_layout(const MomentRateInput& input) {
    const TextMeasure measure;
    MomentRateLayout layout;
    const PrintSize& print = input.print;
    layout.heading = plan_heading(heading_of(input), print.width, measure);
    // Unscaled (N m/s, or m of slip): the caption speaks in these, and the
    // axis takes its unit from their peak.
    const std::vector<CurvePoint> unscaled = moment_rate_curve(input, 0);
    const Peak raw = peak_of(unscaled);
    if (input.moment && raw.found && raw.y > 0.0) {
        // Example: a peak of 3.2e18 N m/s gives exponent 18, so the axis plots 3.2 and its title
        // carries the power of ten; without moment or a positive peak, the exponent is left as the
        // layout holds it.
        layout.exponent = static_cast<int>(std::floor(std::log10(raw.y)));
    }
    const std::vector<CurvePoint> points = moment_rate_curve(input, layout.exponent);
    double x_max = 0.0;
    // y_min and y_max start at 0, so the y axis always includes zero, the baseline the drawing
    // fills down to.
    double y_min = 0.0;
    double y_max = 0.0;
    for (const CurvePoint& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        x_max = std::max(x_max, p.x);
        y_min = std::min(y_min, p.y);
        y_max = std::max(y_max, p.y);
    }
    // The fallbacks keep both ranges non-empty, so the units-per-value divisions below never
    // divide by zero.
    if (!(x_max > 0.0)) x_max = 1.0;
    if (!(y_max > y_min)) y_max = y_min + 1.0;

    // The plot as wide as the page allows beside the y labels (measured on
    // the values' ends, a guess that the ticks then keep) and the last x
    // label's overhang.
    const double label_height = measure.measure("0", label_style).height();
    // The y labels' width is guessed from the ends of the range with an eighth of y_max as step,
    // and is replaced later by the measured width of the final ticks.
    const double guess = std::max(measure.measure(tick_label(y_max, y_max / 8), tick_style).width,
                                  measure.measure(tick_label(y_min, y_max / 8), tick_style).width);
    // Page width less both margins, the upright y title and its 6-unit gap, the guessed labels,
    // tick and gap, and 12 units for the last x label's overhang, never under 40.
    const double plot_width = std::max(
        print.width - 2 * page_margin - label_height - 6.0 - guess - tick_length - tick_gap - 12.0,
        40.0);
    // The height follows the aspect but is held to half the page's greatest height, itself at
    // least 40.
    const double plot_height =
        std::min(plot_width * plot_aspect, std::max(print.max_height / 2, 40.0));

    // Axes end on a tick.
    double step = 0.0;
    // This call only sets `step`; x_hi rounds x_max up to a multiple of it, and the 1e-9 keeps
    // exact multiples from gaining a step: x_max 20 with step 5 stays 20, while 21 becomes 25.
    ticks_for(0.0, x_max, plot_width / x_max, true, measure, step);
    layout.x_hi = std::ceil(x_max / step - 1e-9) * step;
    // The ticks are then remade over the widened range, and ticks_for sets step afresh from that
    // range.
    layout.x_ticks = ticks_for(0.0, layout.x_hi, plot_width / layout.x_hi, true, measure, step);
    ticks_for(y_min, y_max, plot_height / (y_max - y_min), false, measure, step);
    // The same for y, rounding y_min down and y_max up to the step.
    layout.y_lo = std::floor(y_min / step + 1e-9) * step;
    layout.y_hi = std::ceil(y_max / step - 1e-9) * step;
    std::vector<AxisTick> y_ticks = ticks_for(
        layout.y_lo, layout.y_hi, plot_height / (layout.y_hi - layout.y_lo), false, measure, step);
    // spaced_ticks measures `at` from y_lo, so subtracting it from plot_height measures from the
    // top edge and puts higher values higher on the page.
    for (AxisTick& t : y_ticks)
        t.at = plot_height - t.at;  // upwards
    layout.y_ticks = std::move(y_ticks);
    for (const AxisTick& t : layout.y_ticks) {
        layout.y_label_width =
            std::max(layout.y_label_width, measure.measure(t.label, tick_style).width);
    }
    if (input.moment) {
        layout.x_title = "time (s)";
        layout.y_title = layout.exponent == 0
                             ? "moment rate (N m/s)"
                             : "moment rate (" + power_of_ten(layout.exponent) + " N m/s)";
    } else {
        layout.x_title = "window";
        layout.y_title = "sum of slip (m)";
    }

    // The plot's left edge follows the measured label width, not the guess.
    const double left =
        page_margin + label_height + 6.0 + layout.y_label_width + tick_length + tick_gap;
    const double top = layout.heading.bottom + label_height / 2;
    const double title_length = measure.measure(layout.y_title, label_style).width;
    // On whole units, so that the frame's lines are sharp at a pixel a unit.
    layout.plot = {std::ceil(left), std::ceil(top),
                   std::floor(std::min(plot_width, print.width - left - page_margin - 13.0)),
                   std::ceil(std::max(plot_height, title_length))};
    // A plot taller or narrower than planned keeps its ticks at their values.
    for (AxisTick& t : layout.y_ticks)
        t.at *= layout.plot.h / plot_height;
    for (AxisTick& t : layout.x_ticks)
        t.at *= layout.plot.w / plot_width;

    const double width = print.width;
    // The caption starts below the tick labels, a 2-unit gap, the x title and part_gap; the page
    // ends one margin under the caption.
    double y = layout.plot.bottom() + tick_length + tick_gap + label_height + 2.0 + label_height +
               part_gap;
    layout.caption =
        wrap_text(caption_of(input, unscaled), caption_style, width - 2 * page_margin, measure);
    layout.caption_y = y;
    y += lines_height(layout.caption.size(), caption_style, measure);
    layout.page = {width, y + page_margin};
    layout.refusal = page_width_problem(print);
    return layout;
}

CurveMarks moment_rate_marks(const MomentRateInput& input) {
    const MomentRateLayout layout = moment_rate_layout(input);
    const std::vector<CurvePoint> points = moment_rate_curve(input, layout.exponent);
    CurveMarks marks;
    // Fractions of the page for the plot's top and bottom and for each data point's x; n starts at
    // 1 to skip the prepended zero point.
    marks.top = layout.plot.y / layout.page.height;
    marks.bottom = layout.plot.bottom() / layout.page.height;
    for (std::size_t n = 1; n < points.size(); ++n)
        marks.x.push_back(layout.px(points[n].x) / layout.page.width);
    return marks;
}

void draw_moment_rate(Canvas& canvas, const MomentRateInput& input,
                      const MomentRateLayout& layout) {
    cairo_t* cr = canvas.cr();
    draw_heading(canvas, layout.heading);
    const Box& plot = layout.plot;
    canvas.mark_data(plot);
    const std::vector<CurvePoint> points = moment_rate_curve(input, layout.exponent);

    // Runs of finite points, each filled down to zero and then drawn along.
    std::vector<std::vector<CurvePoint>> runs(1);
    for (const CurvePoint& p : points) {
        if (std::isfinite(p.x) && std::isfinite(p.y)) {
            runs.back().push_back(p);
        } else if (!runs.back().empty()) {
            runs.emplace_back();
        }
    }
    // Clipped to the plot, and restored before the frame and labels so they can fall outside it.
    cairo_save(cr);
    cairo_rectangle(cr, plot.x, plot.y, plot.w, plot.h);
    cairo_clip(cr);
    const double zero = layout.py(0.0);
    for (const auto& run : runs) {
        if (run.empty()) continue;
        // The fill runs from the baseline at the first x, along the points and back down at the
        // last x; cairo_fill clears the path, so the line is rebuilt from the points, the first
        // line_to acting as a move on the empty path.
        cairo_move_to(cr, layout.px(run.front().x), zero);
        for (const CurvePoint& p : run)
            cairo_line_to(cr, layout.px(p.x), layout.py(p.y));
        cairo_line_to(cr, layout.px(run.back().x), zero);
        cairo_close_path(cr);
        set_colour(cr, moment_fill);
        cairo_fill(cr);
        for (const CurvePoint& p : run)
            cairo_line_to(cr, layout.px(p.x), layout.py(p.y));
        set_colour(cr, moment_line);
        cairo_set_line_width(cr, 1.8);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        for (const CurvePoint& p : run) {
            // Each dot is its own sub-path so no line joins them, and all of a run's dots are
            // filled at once.
            cairo_new_sub_path(cr);
            cairo_arc(cr, layout.px(p.x), layout.py(p.y), 2.2, 0.0, 2 * 3.14159265358979);
        }
        cairo_fill(cr);
    }
    cairo_restore(cr);

    // No right ticks and default sides, so bottom and left are labelled and the empty right list
    // draws nothing.
    draw_framed_ticks(canvas, plot, layout.x_ticks, layout.y_ticks, {}, AxisSides{});
    const double label_height = canvas.measure("0", label_style).height();
    canvas.text(layout.x_title, label_style, plot.x + plot.w / 2,
                plot.bottom() + tick_length + tick_gap + label_height + 2.0, Align::centre,
                Align::start);
    canvas.text_upwards(layout.y_title, label_style, page_margin + label_height / 2,
                        plot.y + plot.h / 2);
    draw_lines(canvas, layout.caption, caption_style, page_margin, layout.caption_y);
}

Outcome write_moment_rate_figure(const MomentRateInput& input, FigureFormat format, ByteSink& sink,
                                 std::vector<DrawnItem>* items) {
    // The layout is computed once and serves both the refusal and page size and the drawing.
    const MomentRateLayout layout = moment_rate_layout(input);
    return write_laid_out(
        layout.refusal, format, layout.page,
        [&](Canvas& canvas) { draw_moment_rate(canvas, input, layout); }, sink,
        render_options(input.print, heading_of(input)), items);
}

}  // namespace rate::inspect
