#pragma once
// What the pictures give a web page beside whole drawings, in no drawing
// library's types: the rupture's player as layers of one page, and where
// the moment-rate picture puts each window, for a mark over it.

#include <cstdint>
#include <string>
#include <vector>

namespace rate::inspect {

// The snapshots' animation as SVG pages of one size on a transparent
// ground: a layer a window (its slip: cells and rake arrows) and one frame
// (heading, the hypocentre's star, axes, legend, caption) for them all, so
// that a page shows a window by laying the frame over its layer.
struct PlayerLayer {
    std::int32_t window = 0;
    std::string label;  // "window 8, t = 8 s"
    std::string svg;
};
struct Player {
    std::string frame_svg;
    std::vector<PlayerLayer> layers;  // in the windows' order
};

// Where the moment-rate picture puts each window, as shares of its page:
// x across (0 the left edge, 1 the right), the plot's top and bottom down
// (0 the top edge). A window's x is its time, or its number without times.
//
//     the example: x[7] for window 8 at 8 s, the plot from top 0.09 to bottom 0.69
struct CurveMarks {
    double top = 0.0;
    double bottom = 0.0;
    std::vector<double> x;  // [n - 1] for window n
};

}  // namespace rate::inspect
