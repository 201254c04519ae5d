#pragma once
// What explains a picture beneath it: colour bars (with the legend arrow of
// their rake arrows), keys for the symbols, and the caption. Entries are
// measured first and set in rows as wide as the picture allows, so that no
// two of them meet.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "figures/figure_canvas.hpp"
#include "figures/map_axes.hpp"
#include "figures/slip_map.hpp"
#include "model/quantities.hpp"

namespace rate::inspect {

// A colour bar under its title, with ticks in metres, a pointed end when
// values lie above its top, and beside it the arrow of a round slip.
struct ColourKey {
    std::string title;
    ColourScale scale;
    std::optional<ArrowScale> arrows;

    // Filled in by plan_colour_key: the bar as long as the room allows, up to
    // colour_bar_width.
    double width = 0.0;
    double height = 0.0;
    Box bar;  // relative to the key's top left corner
    std::vector<AxisTick> ticks;
    double arrow_slip = 0.0;  // m, of the legend arrow
};

inline constexpr double colour_bar_width = 200.0;
inline constexpr double shortest_colour_bar = 60.0;
inline constexpr double colour_bar_height = 12.0;

void plan_colour_key(ColourKey& key, const TextMeasure& measure, double room);
void draw_colour_key(Canvas& canvas, const ColourKey& key, double x, double y);

struct LegendEntry {
    double width = 0.0;
    double height = 0.0;
    std::function<void(Canvas&, double x, double y)> draw;
};

LegendEntry colour_key_entry(const ColourKey& key);
LegendEntry hypocentre_entry(const TextMeasure& measure, const std::string& words = "hypocentre");
// A line of `colour` and `width` beside its words.
LegendEntry line_entry(const TextMeasure& measure, const std::string& words, Rgb colour,
                       double width);
LegendEntry not_finite_entry(const TextMeasure& measure);
LegendEntry onset_contour_entry(const TextMeasure& measure, double step_s);
// The directions on the map: along strike (with the azimuth when known) and up dip.
LegendEntry orientation_entry(const TextMeasure& measure,
                              const std::optional<FaultGeometry>& geometry);

// Entries set left to right within `width`, a new row when one is full.
struct LegendPlan {
    std::vector<LegendEntry> entries;
    std::vector<Box> boxes;  // relative to the legend's top left corner
    double width = 0.0;
    double height = 0.0;
};

LegendPlan plan_legend(std::vector<LegendEntry> entries, double width);
void draw_legend(Canvas& canvas, const LegendPlan& plan, double x, double y);

// Where the bar of `key` stands on the page, its entry at `entry` in a
// legend whose corner is at (x, y).
Box bar_on_page(const ColourKey& key, const Box& entry, double x, double y);

// Words set in lines no wider than `width`; a word wider than a line is cut
// between its characters.
std::vector<std::string> wrap_text(const std::string& text, TextStyle style, double width,
                                   const TextMeasure& measure);

// "12", "0.5", "12.25": seconds without needless digits.
std::string seconds_text(double seconds);
// "1 value", "2 values".
std::string counted(long long count, const char* one, const char* many);
// A value of slip (m) for a caption, with as many digits as `top` needs.
std::string metres_text(double value);

// The page's margin and the space between its parts.
inline constexpr double page_margin = 16.0;
inline constexpr double part_gap = 12.0;

// Lines of `style` from `y` down, left-aligned at `x`; returns the y below them.
double draw_lines(Canvas& canvas, const std::vector<std::string>& lines, TextStyle style, double x,
                  double y);
double lines_height(std::size_t count, TextStyle style, const TextMeasure& measure);

// The heading atop the page, in lines as wide as the page allows; none for an
// empty title.
struct Heading {
    std::vector<std::string> lines;
    double bottom = page_margin;  // where what follows it may start
};
Heading plan_heading(const std::string& text, double page_width, const TextMeasure& measure);
void draw_heading(Canvas& canvas, const Heading& heading);
// "rateA: final slip"; "" when the title is "".
std::string heading_text(const std::string& title, const std::string& what);

// The foot of a map picture: the legend, then the caption, both at the
// left margin and as wide as the page allows.
struct LegendAndCaption {
    LegendPlan legend;
    double legend_y = 0.0;
    std::vector<std::string> caption;
    double caption_y = 0.0;
    double bottom = 0.0;  // of the caption
};

LegendAndCaption plan_legend_and_caption(std::vector<LegendEntry> entries,
                                         const std::string& caption, double y, double page_width,
                                         const TextMeasure& measure);
void draw_legend_and_caption(Canvas& canvas, const LegendAndCaption& foot);

}  // namespace rate::inspect
