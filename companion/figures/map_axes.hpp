#pragma once
// The axes of a map. With a fault description: kilometres along strike
// (bottom, from the fault's L1 edge) and down dip (left, from its top
// edge), and depth below the surface on the right. Without one: the column
// L and row W numbers, at the centres of their cells. Ticks are spaced so
// that their labels never touch.

#include <optional>
#include <string>
#include <vector>

#include "figures/figure_canvas.hpp"
#include "figures/map_frame.hpp"
#include "model/quantities.hpp"

namespace rate::inspect {

struct AxisTick {
    double at;  // units from the map's left (along) or top (down, depth) edge
    std::string label;
};

struct MapAxes {
    std::vector<AxisTick> along;
    std::vector<AxisTick> down;
    std::vector<AxisTick> depth;  // empty without a fault description
    std::string along_title;
    std::string down_title;
    std::string depth_title;  // empty without a fault description
    double down_label_width = 0.0;
    double depth_label_width = 0.0;
    double label_height = 0.0;
};

inline constexpr double tick_length = 4.0;
inline constexpr double tick_gap = 3.0;  // between a tick and its label

// Ticks from `lo` to `hi` at `px_per_unit`, `at` counted from `lo`: every
// `step`, or a rounder step where their labels would come closer than 12 units
// side by side or `vertical_spacing` units one above another. `step` ends as
// the step used.
std::vector<AxisTick> spaced_ticks(double lo, double hi, double px_per_unit, bool horizontal,
                                   double vertical_spacing, const TextMeasure& measure,
                                   double& step);

MapAxes map_axes(const MapFrame& frame, const std::optional<FaultGeometry>& geometry,
                 const TextMeasure& measure);

// The room the tick labels take beside the map.
double left_band(const MapAxes& axes) noexcept;
double bottom_band(const MapAxes& axes) noexcept;
double right_band(const MapAxes& axes) noexcept;

struct AxisSides {
    bool left = true;    // labels of the down-dip ticks
    bool bottom = true;  // labels of the along-strike ticks
    bool right = true;   // depth ticks and labels, when there is a depth axis
};

// A one-pixel frame just outside `box`, ticks outwards along its bottom,
// left and right edges (`at` from its left or top edge), and the labels of
// the sides asked for: a map's axes, or a plot's.
void draw_framed_ticks(Canvas& canvas, const Box& box, const std::vector<AxisTick>& bottom,
                       const std::vector<AxisTick>& left, const std::vector<AxisTick>& right,
                       AxisSides sides);

// The map's frame, its ticks on the left and bottom (and right, with depth),
// and the labels of the sides asked for.
void draw_map_axes(Canvas& canvas, const MapFrame& frame, const MapAxes& axes, AxisSides sides);

// The titles of the down-dip axis (left of the maps at `left`, reading
// upwards) and of the depth axis (right of the tick labels beside `right`),
// centred on the maps from `top` to `bottom`, or on the title where it is
// the longer.
void draw_side_titles(Canvas& canvas, const MapAxes& axes, double left, double right, double top,
                      double bottom);

}  // namespace rate::inspect
