/*
 * Turns a style into the units that layouts work in, and reports when a PNG would be too large or
 * the page too narrow for its text.
 */
#include "figures/print_size.hpp"

#include <cmath>

#include "model/text_format.hpp"

namespace rate::inspect {

namespace {

// cairo's image surfaces hold at most 32767 pixels a side; a picture is
// held whole in memory, four bytes a pixel, so their count is bounded too.
constexpr double largest_png_side = 32767.0;
constexpr double most_png_pixels = 50e6;

}  // namespace

double points_of_cm(double cm) noexcept {
    return cm / 2.54 * 72.0;
}

PrintSize print_size(const PictureStyle& style) {
    PrintSize print;
    // With 9 pt text, a unit is 0.75 pt, so an 8.5 cm page (240.9 pt) is about 321 units across.
    print.unit_pt = style.font_size_pt / smallest_text_units;
    print.width = points_of_cm(style.width_cm) / print.unit_pt;
    print.max_height = points_of_cm(page_height_cm) / print.unit_pt;
    print.dpi = style.dpi;
    return print;
}

std::optional<std::string> png_size_problem(const PrintSize& print, double width, double height) {
    // Pixels are units times unit_pt * dpi / 72, rounded up: 657.6 units at 0.75 pt and 300 dpi
    // give a scale of 3.125, or 2055 pixels.
    const double w = std::ceil(width * print.png_scale());
    const double h = std::ceil(height * print.png_scale());
    if (w <= largest_png_side && h <= largest_png_side && w * h <= most_png_pixels)
        return std::nullopt;
    return format(
        "a PNG of %.0f x %.0f pixels at %d dpi is larger than the %.0f million pixels "
        "rate-inspect draws; ask a lower --dpi",
        w, h, print.dpi, most_png_pixels / 1e6);
}

std::optional<std::string> page_width_problem(const PrintSize& print) {
    if (print.width >= narrowest_page_units) return std::nullopt;
    const double width_pt = print.width * print.unit_pt;
    // The largest font that still gives 240 units: a 4 cm page (113.4 pt) allows 113.4 / 240 * 12,
    // about 5.67 pt, which is floored to 5.6 for the message.
    const double largest = width_pt / narrowest_page_units * smallest_text_units;
    return format(
        "text of %g pt does not fit a picture %g cm wide; at that width, give "
        "--font-size %.1f at most",
        print.unit_pt * smallest_text_units, width_pt / 72.0 * 2.54,
        std::floor(largest * 10.0) / 10.0);
}

}  // namespace rate::inspect
