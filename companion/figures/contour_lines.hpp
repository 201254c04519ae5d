#pragma once
// Lines of equal value across a field of subfault values (marching squares):
// between the centres of four neighbouring subfaults the value runs linearly
// along each side, and the line joins where it crosses the level. A square
// with a corner not finite is left out, so no line is drawn through places
// without a value. A saddle is resolved by the mean of the four corners.
//
// Points are in cells: x from the left edge of column L1 (the centre of
// column il at il - 0.5), y from the top edge (the centre of row iw at iw - 0.5).

#include <vector>

#include "model/quantities.hpp"

namespace rate::inspect {

struct CellPoint {
    double x;
    double y;
};

struct Segment {
    CellPoint a;
    CellPoint b;
};

// A corner counts as above the level when its value is at least the level.
std::vector<Segment> contour_segments(const SubfaultField& field, double level);

}  // namespace rate::inspect
