/*
 * Sizes a map's cells to the room on the page, words a caption note when a side had to be
 * stretched, refuses cells too small to print, and sizes the hypocentre's star to its cell.
 * fit_cells yields the CellSize that cell_size_problem and stretch_note then read.
 */
#include "figures/map_frame.hpp"

#include <algorithm>
#include <cmath>

#include "model/text_format.hpp"

namespace rate::inspect {

CellSize fit_cells(GridShape shape, const std::optional<FaultGeometry>& geometry, double width,
                   double height, double thinnest) {
    double aspect = 1.0;  // a cell's width over its height
    if (geometry) aspect = geometry->subfault_length_km / geometry->subfault_width_km;
    const double nl = shape.nl;
    const double nw = shape.nw;
    width = std::max(width, 0.0);
    height = std::max(height, 0.0);
    // Example: 10 x 5 cells, aspect 2, room 400 x 300: h = min(400 / 20, 300 / 5) = 20, so cells
    // are 40 x 20 and the map 400 x 100; with thinnest 120, cell.h becomes min(120, 300) / 5 = 24,
    // marked stretched down dip.
    const double h = std::min(width / (nl * aspect), height / nw);
    CellSize cell{h * aspect, h};
    if (nw * cell.h < thinnest) {
        cell.h = std::min(thinnest, height) / nw;
        if (cell.h > h) cell.stretched = Stretch::down_dip;
    }
    // Checked after the down-dip stretch, so when both sides are stretched, along_strike is the
    // one reported.
    if (nl * cell.w < thinnest) {
        cell.w = std::min(thinnest, width) / nl;
        if (cell.w > h * aspect) cell.stretched = Stretch::along_strike;
    }
    // Flooring each side longer than one unit to a whole number of units only shrinks it, keeping
    // the map within the room.
    if (nl * cell.w > 1.0) cell.w = std::floor(nl * cell.w) / nl;
    if (nw * cell.h > 1.0) cell.h = std::floor(nw * cell.h) / nw;
    return cell;
}

std::string stretch_note(Stretch stretch, const char* maps) {
    switch (stretch) {
        case Stretch::none:
            return "";
        case Stretch::down_dip:
            return format(" Not to scale: %s stretched down dip, to be seen.", maps);
        case Stretch::along_strike:
            return format(" Not to scale: %s stretched along strike, to be seen.", maps);
    }
    return "";
}

std::optional<std::string> cell_size_problem(GridShape shape, CellSize cell, double unit_pt) {
    const double smaller = std::min(cell.w, cell.h) * unit_pt;
    // Compares the smaller side of a cell, converted to points, with smallest_cell_pt.
    if (smaller >= smallest_cell_pt) return std::nullopt;
    return format(
        "a map of %d x %d subfaults does not fit the page: its cells would be %.2g pt, "
        "below the %g pt a printer shows; ask a wider picture (--width) or a smaller "
        "grid",
        shape.nw, shape.nl, smaller, smallest_cell_pt);
}

double star_radius_for(double cell_w, double cell_h, double radius) {
    // The cell's corners, and the star's white edge, within its clear middle.
    const double around = (std::hypot(cell_w, cell_h) / 2 + star_edge / 2) / star_clear_share;
    if (around <= 3.0 * radius) return std::max(around, radius);
    return radius;
}

}  // namespace rate::inspect
