#pragma once
// How a picture is printed: its width on the page, the size of its text, a
// PNG's resolution and its title. Every layout is made for the printed size:
// a picture asked 8.5 cm wide with 9 pt text is a PDF page 8.5 cm wide whose
// smallest text is 9 pt.
//
//     --column single  ->  8.5 cm          --column double  ->  17.4 cm (the default)
//     --title unset    ->  the rate file's stem: "rateA" for examples/rateA.dat
//     --title ''       ->  no heading

#include <optional>
#include <rate/grid.hpp>
#include <string>
#include <string_view>

namespace rate::inspect {

inline constexpr double single_column_cm = 8.5;
inline constexpr double double_column_cm = 17.4;

// What the options accept; a picture too small for its text is refused later,
// when its layout is known.
inline constexpr double narrowest_cm = 4.0;
inline constexpr double widest_cm = 60.0;
inline constexpr double smallest_font_pt = 6.0;  // legible in print
inline constexpr double largest_font_pt = 24.0;
inline constexpr int lowest_dpi = 50;
inline constexpr int highest_dpi = 1200;

struct PictureStyle {
    double width_cm = double_column_cm;
    double font_size_pt = 9.0;  // of the smallest text: tick labels, captions
    int dpi = 300;              // PNG only, written into the file
    std::optional<std::string> title;

    friend bool operator==(const PictureStyle&, const PictureStyle&) = default;
};

// The heading's title: the one asked, or the stem of the model's name (a
// file's path), never a folder.
std::string title_of(const PictureStyle& style, std::string_view model_name);

// A journal page's text block: how tall a picture may be.
inline constexpr double text_block_height_cm = 24.0;

// Cells printed smaller than this many points show nothing but noise.
inline constexpr double smallest_cell_pt = 0.05;

// Why no map of `grid` can be printed at `style`'s width within a page's
// height (24 cm), whatever its layout, or nothing: a check made before the
// rate file is read, on the largest a cell could be (the whole width over
// the columns, the whole height over the rows).
//
//     1 x 1000000 at 17.4 cm: cells of 0.0005 pt at most -> refused
std::optional<std::string> grid_print_problem(GridShape grid, const PictureStyle& style);

}  // namespace rate::inspect
