#pragma once
// The drawing layer: a cairo context with the pictures' one font and the
// few shapes they are made of. Units are layout units (print_size.hpp): the
// smallest text is 12 of them, whatever size it is printed at.
//
// Every text and every area of data drawn is remembered with its box, so
// that a layout can be checked for overlaps and a test can find where a
// label stands.

#include <cairo.h>

#include <string>
#include <string_view>
#include <vector>

#include "figures/colour_map.hpp"

namespace rate::inspect {

struct Box {
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;

    [[nodiscard]] double right() const noexcept { return x + w; }
    [[nodiscard]] double bottom() const noexcept { return y + h; }
    // Boxes that only touch do not overlap.
    [[nodiscard]] bool overlaps(const Box& o) const noexcept {
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    [[nodiscard]] bool inside(const Box& o) const noexcept {
        return x >= o.x && y >= o.y && right() <= o.right() && bottom() <= o.bottom();
    }
};

enum class Weight { normal, bold };

struct TextStyle {
    double size;  // font size, units
    Weight weight = Weight::normal;
};

// The smallest text is 12 units: the font size asked, when printed.
inline constexpr TextStyle tick_style{12.0};
inline constexpr TextStyle label_style{13.0};
inline constexpr TextStyle caption_style{12.0};
inline constexpr TextStyle heading_style{16.0, Weight::bold};

// The font, which CI installs (Debian fonts-dejavu-core).
inline constexpr const char* font_family = "DejaVu Sans";

struct TextSize {
    double width;    // advance
    double ascent;   // of the font, above the baseline
    double descent;  // below it
    [[nodiscard]] double height() const noexcept { return ascent + descent; }
};

enum class Align { start, centre, end };

enum class ItemKind {
    text,          // must overlap nothing else
    text_on_data,  // a label placed on a map, such as a contour's time
    data,          // a map, a colour bar or a plot area
};

struct DrawnItem {
    ItemKind kind;
    Box box;
    std::string text;        // empty for data
    double text_size = 0.0;  // units; 0 for data
};

// Text measured as the canvas will draw it, for layouts made before drawing.
class TextMeasure {
public:
    TextMeasure();
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;
    [[nodiscard]] TextSize measure(std::string_view text, TextStyle style) const;

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Releases what cairo and fontconfig keep of the fonts, once no cairo object
// is left: they would otherwise stay until the process ends, and leak
// checkers report them.
void release_font_caches() noexcept;

// Applies the font and its options: metrics unhinted, so text measures the
// same on every surface and a layout holds for all three formats.
void use_font(cairo_t* cr, TextStyle style);

void set_colour(cairo_t* cr, Rgb colour);

inline constexpr Rgb black{0, 0, 0};
inline constexpr Rgb white{255, 255, 255};

class Canvas {
public:
    explicit Canvas(cairo_t* cr) noexcept : cr_(cr) {}

    [[nodiscard]] cairo_t* cr() const noexcept { return cr_; }
    [[nodiscard]] TextSize measure(std::string_view text, TextStyle style) const;

    // Text whose box (advance by ascent + descent) stands at (x, y) as
    // aligned: start puts the box's left or top edge there.
    Box text(std::string_view text, TextStyle style, double x, double y, Align horizontal,
             Align vertical, Rgb colour = black, ItemKind kind = ItemKind::text);
    // Text reading upwards, its box centred on (x, y).
    Box text_upwards(std::string_view text, TextStyle style, double x, double y);

    void fill(const Box& box, Rgb colour);
    // A line `width` wide just inside the box's edge.
    void frame(const Box& box, Rgb colour, double width);
    void line(double x0, double y0, double x1, double y1, Rgb colour, double width);
    // From (x0, y0) to the tip at (x1, y1), with a filled head.
    void arrow(double x0, double y0, double x1, double y1, Rgb colour, double width);
    // The hypocentre's five-pointed star: an outline, a black line on a
    // white one, that leaves what lies beneath in view.
    void star(double cx, double cy, double radius);
    // A grey square crossed in black: a value that is not finite.
    void not_finite_mark(const Box& box);

    void mark_data(const Box& box) { items_.push_back({ItemKind::data, box, {}}); }
    [[nodiscard]] const std::vector<DrawnItem>& items() const noexcept { return items_; }

private:
    cairo_t* cr_;
    std::vector<DrawnItem> items_;
};

// Where an arrow from (x0, y0) to (x1, y1) is drawn: its shaft to `base`,
// then a head from `base` to the tip; adds both to the current path of `cr`
// (the shaft as a line to stroke, the head as a triangle to fill).
void add_arrow_shaft(cairo_t* cr, double x0, double y0, double x1, double y1, double width);
void add_arrow_head(cairo_t* cr, double x0, double y0, double x1, double y1, double width);

inline constexpr Rgb not_finite_grey{189, 189, 189};

// The star's outline: its white edge's width, and how far inside its points
// the star's middle is clear (the radius of the circle within its inner
// corners, as a share of its radius).
inline constexpr double star_edge = 2.4;
inline constexpr double star_clear_share = 0.45 * 0.809;  // cos 36 degrees

}  // namespace rate::inspect
