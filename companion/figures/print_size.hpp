#pragma once
// The page a layout is made for. Layouts work in units in which the smallest
// text (tick_style) is 12 units high, so that one layout, scaled whole, prints
// its text at the size asked: with 9 pt text a unit is 0.75 pt, and a page
// 17.4 cm wide (493.2 pt) is 657.6 units across.
//
//     PDF, SVG   unit_pt points a unit; the page is the width asked
//     PNG        unit_pt * dpi / 72 pixels a unit, the dpi written in the file

#include <optional>
#include <string>

#include "figures/picture_style.hpp"

namespace rate::inspect {

inline constexpr double smallest_text_units = 12.0;  // tick_style's size
// Pictures stay within a journal page's text block, where they can.
inline constexpr double page_height_cm = text_block_height_cm;
// A page narrower than this many units holds no legend: too large a text for
// the width asked.
inline constexpr double narrowest_page_units = 240.0;

struct PrintSize {
    double unit_pt = 0.75;
    double width = 657.6;       // the page, in units
    double max_height = 907.1;  // units; panels shrink to stay within it
    int dpi = 300;

    [[nodiscard]] double png_scale() const noexcept { return unit_pt * dpi / 72.0; }
};

PrintSize print_size(const PictureStyle& style);

double points_of_cm(double cm) noexcept;

// Why a page of `width` x `height` units cannot be made in PNG, or nothing:
// a side beyond what an image can hold.
std::optional<std::string> png_size_problem(const PrintSize& print, double width, double height);

// Why the page is too narrow for its text, or nothing.
std::optional<std::string> page_width_problem(const PrintSize& print);

}  // namespace rate::inspect
