/*
 * Plans and draws what surrounds a map: colour keys with their bar, ticks and legend arrow, keys
 * for symbols, legends set in rows, and wrapped headings and captions. Each part is first planned
 * with a TextMeasure into sizes and offsets relative to its own top-left corner. It is then drawn
 * on a Canvas at a page position by adding those offsets. A LegendEntry holds its size and a
 * closure that draws it later. plan_legend_and_caption stacks the legend and then the caption from
 * a given y and reports where the caption ends.
 */
#include "figures/figure_legend.hpp"

#include <algorithm>
#include <cmath>

#include "figures/axis_ticks.hpp"
#include "figures/colour_map.hpp"
#include "model/text_format.hpp"

namespace rate::inspect {

namespace {

constexpr double entry_gap = 28.0;  // between entries in a row
constexpr double row_gap = 10.0;
constexpr double symbol_gap = 5.0;  // between a symbol and its words
constexpr double extension = 9.0;   // the pointed end of a bar with values above it
constexpr double arrow_gap = 16.0;

// The legend arrow's left end, measured from the key's left edge. With bar.x = 10, bar.w = 200 and
// values above the top, it is 210 + 9 + 16 = 235.
double arrow_x(const ColourKey& key) {
    return key.bar.right() + (key.scale.above > 0 ? extension : 0.0) + arrow_gap;
}

// Zeros are stripped only after a decimal point, so "100" stays whole, "12.250" becomes "12.25"
// and "12.000" becomes "12".
std::string trimmed(std::string s) {
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

}  // namespace

std::string seconds_text(double seconds) {
    return trimmed(format("%.3f", seconds));
}

std::string counted(long long count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string metres_text(double value) {
    return format("%g", value);
}

void plan_colour_key(ColourKey& key, const TextMeasure& measure, double room) {
    const TextSize title = measure.measure(key.title, label_style);
    const double label_height = measure.measure("0", tick_style).height();
    // What stands beside the bar: the labels' overhang, the pointed end, the
    // legend arrow and its words ("10 m" at most in width, say).
    double beside = 2 * measure.measure("0.00", tick_style).width + extension;
    // The sample "0.00 m" is used for the arrow's words, because their real value is known only
    // once the ticks are set.
    if (key.arrows) {
        beside += arrow_gap + key.arrows->max_length + symbol_gap +
                  measure.measure("0.00 m", tick_style).width;
    }
    // With room 300 and 80 beside, the bar would be 220 and is cut to 200. With room 100 it would
    // be 20 and is raised to 60, so the key may be wider than the room.
    const double bar_width = std::clamp(room - beside, shortest_colour_bar, colour_bar_width);
    // Cleared first, so planning the same key again does not keep old ticks; an empty scale leaves
    // none.
    key.ticks.clear();
    double top_tick = 0.0;
    if (!key.scale.empty) {
        // Starts near eight intervals over the scale, then widens the step until the labels fit.
        double step = nice_step_at_least(key.scale.top / 8.0);
        for (;;) {
            key.ticks.clear();
            double widest = 0.0;
            for (double v : ticks_within(0.0, key.scale.top, step)) {
                key.ticks.push_back({v / key.scale.top * bar_width, tick_label(v, step)});
                top_tick = v;
                widest =
                    std::max(widest, measure.measure(key.ticks.back().label, tick_style).width);
            }
            // Stops when labels spaced step / top × bar_width apart leave 12 units between
            // neighbours, or when two or fewer ticks remain. For example, top 10, bar 200 and step
            // 2 space the labels 40 apart, which is enough for labels up to 28 wide.
            if (step / key.scale.top * bar_width >= widest + 12.0 || key.ticks.size() <= 2) break;
            // Otherwise, takes the next round step that is at least half as large again.
            step = nice_step_at_least(step * 1.5);
        }
    }
    // Labels are centred on their ticks, so the bar starts half the first label's width in, which
    // keeps that label inside the key. The last label's half width widens the key in the same way.
    const double first =
        key.ticks.empty() ? 0.0 : measure.measure(key.ticks.front().label, tick_style).width / 2;
    const double last =
        key.ticks.empty() ? 0.0 : measure.measure(key.ticks.back().label, tick_style).width / 2;
    key.bar = {first, title.height() + 4.0, bar_width, colour_bar_height};
    double right = std::max(title.width, key.bar.right() + last);
    right = std::max(right, key.bar.right() + (key.scale.above > 0 ? extension : 0.0));
    if (key.arrows && !key.scale.empty) {
        // The bar's last labelled value: the longest round arrow, read
        // against the colours at once.
        key.arrow_slip = top_tick > 0.0 ? top_tick : nice_value_at_most(key.scale.top);
        const std::string label = metres_text(key.arrow_slip) + " m";
        right = std::max(right, arrow_x(key) + key.arrows->max_length + symbol_gap +
                                    measure.measure(label, tick_style).width);
    }
    key.width = right;
    key.height = key.bar.bottom() + tick_length + tick_gap + label_height;
}

void draw_colour_key(Canvas& canvas, const ColourKey& key, double x, double y) {
    cairo_t* cr = canvas.cr();
    canvas.text(key.title, label_style, x, y, Align::start, Align::start);
    const Box bar{x + key.bar.x, y + key.bar.y, key.bar.w, key.bar.h};
    // A horizontal gradient across the bar, with one stop per colour level spread evenly from
    // level 0 at the left to the last level at the right.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(bar.x, 0.0, bar.right(), 0.0);
    for (int level = 0; level < colour_levels; ++level) {
        const Rgb c = viridis(level);
        cairo_pattern_add_color_stop_rgb(gradient, level / (colour_levels - 1.0), c.r / 255.0,
                                         c.g / 255.0, c.b / 255.0);
    }
    cairo_rectangle(cr, bar.x, bar.y, bar.w, bar.h);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    // The context holds its own reference while the gradient is its source, so releasing ours
    // after the fill is enough.
    cairo_pattern_destroy(gradient);
    // The pointed end, in the top colour, shows that values lie above the scale. It lies outside
    // the box marked as data.
    if (key.scale.above > 0) {
        cairo_move_to(cr, bar.right(), bar.y);
        cairo_line_to(cr, bar.right() + extension, bar.y + bar.h / 2);
        cairo_line_to(cr, bar.right(), bar.bottom());
        cairo_close_path(cr);
        set_colour(cr, viridis(colour_levels - 1));
        cairo_fill(cr);
    }
    canvas.mark_data(bar);
    set_colour(cr, black);
    cairo_set_line_width(cr, 1.0);
    for (const AxisTick& t : key.ticks) {
        // Snaps a tick to half a unit: 10.3 gives round(9.8) + 0.5 = 10.5, so the 1-wide line
        // covers exactly the unit from 10 to 11.
        const double tx = std::round(bar.x + t.at - 0.5) + 0.5;
        cairo_move_to(cr, tx, bar.bottom());
        cairo_line_to(cr, tx, bar.bottom() + tick_length);
    }
    cairo_stroke(cr);
    for (const AxisTick& t : key.ticks) {
        canvas.text(t.label, tick_style, bar.x + t.at, bar.bottom() + tick_length + tick_gap,
                    Align::centre, Align::start);
    }
    if (key.arrows && !key.scale.empty) {
        const double length = arrow_length(*key.arrows, key.arrow_slip);
        const double ax = x + arrow_x(key);
        const double ay = bar.y + bar.h / 2;
        canvas.arrow(ax, ay, ax + length, ay, black, 1.2);
        // The words start after the longest arrow, not this one, so they fill the room
        // plan_colour_key reserved for them.
        canvas.text(metres_text(key.arrow_slip) + " m", tick_style,
                    ax + key.arrows->max_length + symbol_gap, ay, Align::start, Align::centre);
    }
}

// The closure copies the key, so the entry stays drawable after the key is gone. Its size is read
// from the key now, so the key must already be planned.
LegendEntry colour_key_entry(const ColourKey& key) {
    return {key.width, key.height,
            [key](Canvas& canvas, double x, double y) { draw_colour_key(canvas, key, x, y); }};
}

// The words and their size are captured by value because entries are drawn after they are planned.
// The star of radius 7 is centred on the words' line.
LegendEntry hypocentre_entry(const TextMeasure& measure, const std::string& words) {
    const TextSize text = measure.measure(words, label_style);
    constexpr double radius = 7.0;
    return {2 * radius + symbol_gap + text.width, text.height(),
            [text, words](Canvas& canvas, double x, double y) {
                canvas.star(x + radius, y + text.height() / 2, radius);
                canvas.text(words, label_style, x + 2 * radius + symbol_gap, y, Align::start,
                            Align::start);
            }};
}

LegendEntry line_entry(const TextMeasure& measure, const std::string& words, Rgb colour,
                       double width) {
    const TextSize text = measure.measure(words, label_style);
    constexpr double length = 24.0;
    return {length + symbol_gap + text.width, text.height(),
            [text, words, colour, width](Canvas& canvas, double x, double y) {
                const double ly = y + text.height() / 2;
                canvas.line(x, ly, x + length, ly, colour, width);
                canvas.text(words, label_style, x + length + symbol_gap, y, Align::start,
                            Align::start);
            }};
}

LegendEntry not_finite_entry(const TextMeasure& measure) {
    const TextSize text = measure.measure("not finite", label_style);
    constexpr double side = 12.0;
    return {side + symbol_gap + text.width, text.height(),
            [text](Canvas& canvas, double x, double y) {
                canvas.not_finite_mark({x, y + (text.height() - side) / 2, side, side});
                canvas.text("not finite", label_style, x + side + symbol_gap, y, Align::start,
                            Align::start);
            }};
}

// A white 1.2 line over a black 2.6 line leaves 0.7 of black on each side: a white line edged in
// black.
LegendEntry onset_contour_entry(const TextMeasure& measure, double step_s) {
    const std::string words = "rupture onset, every " + seconds_text(step_s) + " s";
    const TextSize text = measure.measure(words, label_style);
    constexpr double length = 24.0;
    return {length + symbol_gap + text.width, text.height(),
            [text, words](Canvas& canvas, double x, double y) {
                const double ly = y + text.height() / 2;
                canvas.line(x, ly, x + length, ly, black, 2.6);
                canvas.line(x, ly, x + length, ly, white, 1.2);
                canvas.text(words, label_style, x + length + symbol_gap, y, Align::start,
                            Align::start);
            }};
}

LegendEntry orientation_entry(const TextMeasure& measure,
                              const std::optional<FaultGeometry>& geometry) {
    std::string along = "along strike";
    std::string up = "up dip";
    if (geometry) {
        along = format("strike %g°", geometry->strike_deg);
        up = format("up dip (dip %g°)", geometry->dip_deg);
    }
    const TextSize a = measure.measure(along, label_style);
    const TextSize u = measure.measure(up, label_style);
    constexpr double length = 26.0;
    const double height = a.height() + 4.0 + u.height();
    return {
        length + symbol_gap + std::max(a.width, u.width), height,
        [a, along, up](Canvas& canvas, double x, double y) {
            const double ay = y + a.height() / 2;
            canvas.arrow(x, ay, x + length, ay, black, 1.4);
            canvas.text(along, label_style, x + length + symbol_gap, y, Align::start, Align::start);
            // The second row starts 4 units below the first. Both rows use label_style, so the
            // first row's height also serves for the second.
            const double top = y + a.height() + 4.0;
            // The upward arrow runs from 1 unit above the row's bottom to 1 unit below its top,
            // centred under the rightward arrow.
            canvas.arrow(x + length / 2, top + a.height() - 1.0, x + length / 2, top + 1.0, black,
                         1.4);
            canvas.text(up, label_style, x + length + symbol_gap, top, Align::start, Align::start);
        }};
}

// Sets entries left to right with entry_gap between them, opening a row when the next entry would
// pass width. With width 300 and entries 120 wide, two fit at x 0 and 148 and reach 268; a third
// at x 296 would reach 416, so it opens a row.
LegendPlan plan_legend(std::vector<LegendEntry> entries, double width) {
    LegendPlan plan;
    double x = 0.0;
    double y = 0.0;
    double row_height = 0.0;
    for (const LegendEntry& e : entries) {
        // The x > 0 test keeps an entry wider than width from opening an empty row: it stands
        // alone at the left.
        if (x > 0.0 && x + e.width > width) {
            x = 0.0;
            y += row_height + row_gap;
            row_height = 0.0;
        }
        plan.boxes.push_back({x, y, e.width, e.height});
        // The width counts no trailing gap. Each row is as tall as its tallest entry, and entries
        // sit at their row's top.
        plan.width = std::max(plan.width, x + e.width);
        row_height = std::max(row_height, e.height);
        x += e.width + entry_gap;
    }
    plan.height = y + row_height;
    plan.entries = std::move(entries);
    return plan;
}

void draw_legend(Canvas& canvas, const LegendPlan& plan, double x, double y) {
    for (std::size_t i = 0; i < plan.entries.size(); ++i) {
        plan.entries[i].draw(canvas, x + plan.boxes[i].x, y + plan.boxes[i].y);
    }
}

Box bar_on_page(const ColourKey& key, const Box& entry, double x, double y) {
    return {x + entry.x + key.bar.x, y + entry.y + key.bar.y, key.bar.w, key.bar.h};
}

namespace {

// `word` in pieces no wider than `width`, cut between UTF-8 characters.
std::vector<std::string> cut_word(const std::string& word, TextStyle style, double width,
                                  const TextMeasure& measure) {
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < word.size();) {
        std::size_t next = i + 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so they join the bytes before
        // them and no character is split.
        while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80)
            ++next;
        const std::string character = word.substr(i, next - i);
        // A piece is closed only when it already holds something, so a single character wider than
        // width still gets a piece of its own.
        if (!pieces.back().empty() &&
            measure.measure(pieces.back() + character, style).width > width)
            pieces.emplace_back();
        pieces.back() += character;
        i = next;
    }
    return pieces;
}

}  // namespace

// Words are taken between single spaces, and a word that does not fit closes the current line. A
// word wider than a whole line is cut, and its last piece opens the next line so that later words
// can join it. Empty text gives no lines.
std::vector<std::string> wrap_text(const std::string& text, TextStyle style, double width,
                                   const TextMeasure& measure) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        const std::string longer = line.empty() ? word : line + " " + word;
        if (measure.measure(longer, style).width <= width) {
            line = longer;
        } else {
            if (!line.empty()) lines.push_back(line);
            line.clear();
            std::vector<std::string> pieces = cut_word(word, style, width, measure);
            for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
                lines.push_back(pieces[i]);
            line = pieces.back();
        }
        start = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Each line starts at the previous line's box bottom, so lines are spaced by the font's ascent
// plus descent, the same step lines_height counts.
double draw_lines(Canvas& canvas, const std::vector<std::string>& lines, TextStyle style, double x,
                  double y) {
    for (const std::string& line : lines) {
        y = canvas.text(line, style, x, y, Align::start, Align::start).bottom();
    }
    return y;
}

double lines_height(std::size_t count, TextStyle style, const TextMeasure& measure) {
    return static_cast<double>(count) * measure.measure("0", style).height();
}

// An empty title leaves no lines and leaves bottom at page_margin. Otherwise bottom is margin,
// then lines, then part_gap: two lines each h high end at 16 + 2h + 12.
Heading plan_heading(const std::string& text, double page_width, const TextMeasure& measure) {
    Heading heading;
    if (text.empty()) return heading;
    heading.lines = wrap_text(text, heading_style, page_width - 2 * page_margin, measure);
    heading.bottom =
        page_margin + lines_height(heading.lines.size(), heading_style, measure) + part_gap;
    return heading;
}

void draw_heading(Canvas& canvas, const Heading& heading) {
    draw_lines(canvas, heading.lines, heading_style, page_margin, page_margin);
}

std::string heading_text(const std::string& title, const std::string& what) {
    return title.empty() ? std::string() : title + ": " + what;
}

// The legend starts at y and the caption part_gap below it. An empty caption has no lines, so
// bottom equals caption_y.
LegendAndCaption plan_legend_and_caption(std::vector<LegendEntry> entries,
                                         const std::string& caption, double y, double page_width,
                                         const TextMeasure& measure) {
    LegendAndCaption foot;
    foot.legend = plan_legend(std::move(entries), page_width - 2 * page_margin);
    foot.legend_y = y;
    y += foot.legend.height + part_gap;
    foot.caption = wrap_text(caption, caption_style, page_width - 2 * page_margin, measure);
    foot.caption_y = y;
    foot.bottom = y + lines_height(foot.caption.size(), caption_style, measure);
    return foot;
}

void draw_legend_and_caption(Canvas& canvas, const LegendAndCaption& foot) {
    draw_legend(canvas, foot.legend, page_margin, foot.legend_y);
    draw_lines(canvas, foot.caption, caption_style, page_margin, foot.caption_y);
}

}  // namespace rate::inspect
