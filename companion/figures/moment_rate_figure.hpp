#pragma once
// The moment-rate picture: the moment-rate function against time, with M0,
// Mw and the peak in the caption. Without a fault description there is no
// moment: the sum of slip over the subfaults against the window number.

#include <optional>
#include <string>
#include <vector>

#include "figures/figure_legend.hpp"
#include "figures/figure_surface.hpp"
#include "figures/map_axes.hpp"
#include "model/quantities.hpp"

namespace rate::inspect {

struct MomentRateInput {
    std::string title;                   // "" for no heading
    std::optional<MomentSeries> moment;  // with a fault description
    std::vector<double> slip_sum_m;      // per window, window 1 first: without one
    PrintSize print;
    double start_time_s = 0.0;  // where the moment rate starts from nothing
};

struct MomentRateLayout {
    Page page{0.0, 0.0};
    Heading heading;
    Box plot;
    double x_hi = 1.0;  // the plot runs from 0 to x_hi across
    double y_lo = 0.0;  // and from y_lo to y_hi up, in units of 10^exponent
    double y_hi = 1.0;
    int exponent = 0;               // of the moment rate's unit; 0 for slip
    std::vector<AxisTick> x_ticks;  // at: units from the plot's left edge
    std::vector<AxisTick> y_ticks;  // at: units from its top edge
    std::string x_title;
    std::string y_title;
    double y_label_width = 0.0;
    std::vector<std::string> caption;
    double caption_y = 0.0;
    std::optional<std::string> refusal;  // why the picture cannot be drawn

    [[nodiscard]] double px(double x) const noexcept { return plot.x + x / x_hi * plot.w; }
    [[nodiscard]] double py(double y) const noexcept {
        return plot.bottom() - (y - y_lo) / (y_hi - y_lo) * plot.h;
    }
};

// The points drawn: (time or window, value in the y axis's unit), from
// nothing at the start (t = 0, or window 0) before the first window.
struct CurvePoint {
    double x;
    double y;
};
std::vector<CurvePoint> moment_rate_curve(const MomentRateInput& input, int exponent);

MomentRateLayout moment_rate_layout(const MomentRateInput& input);
void draw_moment_rate(Canvas& canvas, const MomentRateInput& input, const MomentRateLayout& layout);

// `items`, when given, receives what the drawing placed (for tests of the
// layout as drawn). A layout's refusal is the outcome, before any byte.
Outcome write_moment_rate_figure(const MomentRateInput& input, FigureFormat format, ByteSink& sink,
                                 std::vector<DrawnItem>* items = nullptr);

// Under the curve.
inline constexpr Rgb moment_fill{176, 222, 216};
inline constexpr Rgb moment_line{33, 144, 141};

}  // namespace rate::inspect
