/*
 * Names a picture's heading, and checks before any layout whether a grid's cells could be printed
 * large enough at the width asked.
 */
#include "figures/picture_style.hpp"

#include <algorithm>
#include <filesystem>

#include "model/text_format.hpp"

namespace rate::inspect {

std::string title_of(const PictureStyle& style, std::string_view model_name) {
    if (style.title) return *style.title;
    // stem() drops the folders and the last extension.
    return std::filesystem::path(model_name).stem().string();
}

}  // namespace rate::inspect

namespace rate::inspect {

std::optional<std::string> grid_print_problem(GridShape grid, const PictureStyle& style) {
    constexpr double points_per_cm = 72.0 / 2.54;
    // The larger possible cell is the smaller of width per column and height per row: a 10 x 20
    // grid at 17.4 cm gives min(0.87, 2.4) cm, about 24.7 pt, so it is accepted.
    const double smaller =
        std::min(style.width_cm / grid.nl, text_block_height_cm / grid.nw) * points_per_cm;
    if (smaller >= smallest_cell_pt) return std::nullopt;
    return format(
        "a map of %d x %d subfaults cannot be printed %g cm wide: its cells would be "
        "%.2g pt at most, below the %g pt a printer shows",
        grid.nw, grid.nl, style.width_cm, smaller, smallest_cell_pt);
}

}  // namespace rate::inspect
