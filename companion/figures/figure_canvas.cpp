/*
 * Wraps cairo for the pictures. Fonts are chosen and text measured the same way for planning,
 * through TextMeasure's own 1×1 image surface, and for drawing on a Canvas, so planned sizes match
 * drawn sizes. Canvas methods draw text, boxes, frames, lines, arrows, the star and the not-finite
 * mark on its context. The two text methods also record each placed string and its box in items_.
 */
#include "figures/figure_canvas.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace rate::inspect {

namespace {

struct ArrowShape {
    double ux, uy;  // unit vector from tail to tip
    double head;    // length of the head
};

// A length of zero, or not a number, gives all zeros, which the shaft and the head take as nothing
// to draw. Otherwise the head is 0.45 of the length, at most 2.5 + 2.5 × width: a width of 1 on a
// 20-unit arrow gives min(9, 5) = 5.
ArrowShape arrow_shape(double x0, double y0, double x1, double y1, double width) {
    const double length = std::hypot(x1 - x0, y1 - y0);
    if (!(length > 0.0)) return {0.0, 0.0, 0.0};
    return {(x1 - x0) / length, (y1 - y0) / length, std::min(0.45 * length, 2.5 + 2.5 * width)};
}

TextSize measure_with(cairo_t* cr, std::string_view text, TextStyle style) {
    use_font(cr, style);
    const std::string s(text);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, s.c_str(), &extents);
    // Width is the advance, not the ink's extent, and height is the font's ascent plus descent, so
    // every string in one style has the same height.
    return {extents.x_advance, font.ascent, font.descent};
}

}  // namespace

void release_font_caches() noexcept {
    cairo_debug_reset_static_data();
    FcFini();
}

void use_font(cairo_t* cr, TextStyle style) {
    cairo_select_font_face(
        cr, font_family, CAIRO_FONT_SLANT_NORMAL,
        style.weight == Weight::bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.size);
    cairo_font_options_t* options = cairo_font_options_create();
    // With metric hinting off, advances are not rounded to the pixel grid, so a string measures
    // the same on the 1×1 surface as on any canvas.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void set_colour(cairo_t* cr, Rgb colour) {
    cairo_set_source_rgb(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
}

TextMeasure::TextMeasure()
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)),
      cr_(cairo_create(surface_)) {}

TextMeasure::~TextMeasure() {
    cairo_destroy(cr_);
    // The context is destroyed before the surface it draws on.
    cairo_surface_destroy(surface_);
}

TextSize TextMeasure::measure(std::string_view text, TextStyle style) const {
    return measure_with(cr_, text, style);
}

TextSize Canvas::measure(std::string_view text, TextStyle style) const {
    return measure_with(cr_, text, style);
}

Box Canvas::text(std::string_view text, TextStyle style, double x, double y, Align horizontal,
                 Align vertical, Rgb colour, ItemKind kind) {
    const TextSize size = measure(text, style);
    auto place = [](double at, double extent, Align align) {
        // start puts the box's near edge at the coordinate, centre its middle and end its far
        // edge: end at x 100 with width 30 gives box.x 70.
        return align == Align::start ? at : align == Align::centre ? at - extent / 2 : at - extent;
    };
    const Box box{place(x, size.width, horizontal), place(y, size.height(), vertical), size.width,
                  size.height()};
    const std::string s(text);
    set_colour(cr_, colour);
    // Text is drawn from its baseline, ascent below the box's top; new_path then drops the current
    // point that show_text leaves.
    cairo_move_to(cr_, box.x, box.y + size.ascent);
    cairo_show_text(cr_, s.c_str());
    cairo_new_path(cr_);
    items_.push_back({kind, box, s, style.size});
    return box;
}

Box Canvas::text_upwards(std::string_view text, TextStyle style, double x, double y) {
    const TextSize size = measure(text, style);
    const std::string s(text);
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_rotate(cr_, -std::numbers::pi / 2);
    set_colour(cr_, black);
    // Rotated a quarter turn back, the text reads upward, centred on (x, y); the recorded box
    // swaps width and height to match.
    cairo_move_to(cr_, -size.width / 2, -size.height() / 2 + size.ascent);
    cairo_show_text(cr_, s.c_str());
    cairo_new_path(cr_);
    cairo_restore(cr_);
    const Box box{x - size.height() / 2, y - size.width / 2, size.height(), size.width};
    items_.push_back({ItemKind::text, box, s, style.size});
    return box;
}

void Canvas::fill(const Box& box, Rgb colour) {
    set_colour(cr_, colour);
    cairo_rectangle(cr_, box.x, box.y, box.w, box.h);
    cairo_fill(cr_);
}

void Canvas::frame(const Box& box, Rgb colour, double width) {
    set_colour(cr_, colour);
    cairo_set_line_width(cr_, width);
    // The rectangle is inset by half the line width, so the stroke stays within the box.
    cairo_rectangle(cr_, box.x + width / 2, box.y + width / 2, box.w - width, box.h - width);
    cairo_stroke(cr_);
}

void Canvas::line(double x0, double y0, double x1, double y1, Rgb colour, double width) {
    set_colour(cr_, colour);
    cairo_set_line_width(cr_, width);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    cairo_stroke(cr_);
}

void add_arrow_shaft(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
    const ArrowShape a = arrow_shape(x0, y0, x1, y1, width);
    if (a.head == 0.0) return;
    // The shaft runs into the head, so no gap shows where they meet.
    cairo_move_to(cr, x0, y0);
    // The shaft stops 0.7 of the head short of the tip, under the head, which is filled over it
    // afterwards.
    cairo_line_to(cr, x1 - a.ux * a.head * 0.7, y1 - a.uy * a.head * 0.7);
}

void add_arrow_head(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
    const ArrowShape a = arrow_shape(x0, y0, x1, y1, width);
    if (a.head == 0.0) return;
    const double bx = x1 - a.ux * a.head;
    const double by = y1 - a.uy * a.head;
    const double half = a.head * 0.5;
    cairo_move_to(cr, x1, y1);
    // A triangle: the tip, then two base points head/2 either side of the shaft, head back from
    // the tip along it.
    cairo_line_to(cr, bx - a.uy * half, by + a.ux * half);
    cairo_line_to(cr, bx + a.uy * half, by - a.ux * half);
    cairo_close_path(cr);
}

void Canvas::arrow(double x0, double y0, double x1, double y1, Rgb colour, double width) {
    set_colour(cr_, colour);
    cairo_set_line_width(cr_, width);
    add_arrow_shaft(cr_, x0, y0, x1, y1, width);
    cairo_stroke(cr_);
    add_arrow_head(cr_, x0, y0, x1, y1, width);
    cairo_fill(cr_);
}

void Canvas::star(double cx, double cy, double radius) {
    // Ten points alternating between the radius and 0.45 of it, from straight up in steps of 36
    // degrees, make a five-pointed star.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? radius : radius * 0.45;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double x = cx + r * std::cos(angle);
        const double y = cy + r * std::sin(angle);
        if (i == 0) {
            cairo_move_to(cr_, x, y);
        } else {
            cairo_line_to(cr_, x, y);
        }
    }
    cairo_close_path(cr_);
    // Open, so that the subfault beneath still shows its colour: the first
    // to slip is the hypocentre's own. A white edge keeps it on dark cells.
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
    set_colour(cr_, white);
    cairo_set_line_width(cr_, star_edge);
    // A white stroke star_edge wide goes first, then a 1-unit black one over it.
    cairo_stroke_preserve(cr_);
    set_colour(cr_, black);
    cairo_set_line_width(cr_, 1.0);
    cairo_stroke(cr_);
}

void Canvas::not_finite_mark(const Box& box) {
    fill(box, not_finite_grey);
    // A grey fill crossed by an X inset 20 % of the box's shorter side.
    const double inset = std::min(box.w, box.h) * 0.2;
    set_colour(cr_, black);
    cairo_set_line_width(cr_, 1.0);
    cairo_move_to(cr_, box.x + inset, box.y + inset);
    cairo_line_to(cr_, box.right() - inset, box.bottom() - inset);
    cairo_move_to(cr_, box.right() - inset, box.y + inset);
    cairo_line_to(cr_, box.x + inset, box.bottom() - inset);
    cairo_stroke(cr_);
}

}  // namespace rate::inspect
