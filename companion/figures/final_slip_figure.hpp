#pragma once
// The final-slip picture: one map of the final slip with its rake arrows,
// the rupture-onset contours when the onset is known (it needs the sample
// interval), each labelled with its time wherever a label fits on it, the
// hypocentre, axes, a legend and a caption. The map is as large as the
// page's width and height allow.

#include <optional>
#include <string>
#include <vector>

#include "figures/figure_legend.hpp"
#include "figures/figure_surface.hpp"
#include "figures/map_axes.hpp"
#include "figures/map_frame.hpp"
#include "model/quantities.hpp"

namespace rate::inspect {

// What a frame of the rupture shows, window after window on one scale.
inline constexpr const char* window_slip_what = "slip in one window";

struct FinalSlipInput {
    std::string title;
    SlipRakeField final_slip;              // final slip and final rake
    std::optional<SubfaultField> onset_s;  // rupture onset of each subfault, NaN where none
    std::optional<FaultGeometry> geometry;
    std::optional<SubfaultIndex> hypocentre;
    std::optional<double> max_m;  // top of the colour scale
    PrintSize print;
    // What the map shows, in the heading and the colour bar's title, and a
    // caption in place of the final slip's: the frames of an animation.
    std::string what = "final slip";
    std::optional<std::string> caption;
    // The colour bar's title where it is not `what`: a frame's heading names
    // its window, its scale the slip of one window.
    std::optional<std::string> key_what;
};

struct FinalSlipLayout {
    Page page{0.0, 0.0};
    Heading heading;
    MapFrame frame;
    MapAxes axes;
    double star_radius = 9.0;  // of the hypocentre
    ColourKey key;
    double along_title_y = 0.0;          // below the map, and below the down-dip title
    Box bar;                             // on the page
    double contour_step_s = 0.0;         // 0 without contours
    std::vector<double> contour_levels;  // s
    LegendAndCaption foot;
    std::optional<std::string> refusal;  // why the picture cannot be drawn
};

FinalSlipLayout final_slip_layout(const FinalSlipInput& input);
void draw_final_slip(Canvas& canvas, const FinalSlipInput& input, const FinalSlipLayout& layout);
// The picture in two parts, which draw_final_slip draws one over the other:
// the map's slip (cells, onset contours and their labels, rake arrows), and
// the frame around and over it (heading, the hypocentre's star, axes,
// legend, caption), so that a page can lay one frame over several maps.
void draw_final_slip_map(Canvas& canvas, const FinalSlipInput& input,
                         const FinalSlipLayout& layout);
void draw_final_slip_frame(Canvas& canvas, const FinalSlipInput& input,
                           const FinalSlipLayout& layout);

// `items`, when given, receives what the drawing placed (for tests of the
// layout as drawn). A layout's refusal is the outcome, before any byte.
Outcome write_final_slip_figure(const FinalSlipInput& input, FigureFormat format, ByteSink& sink,
                                std::vector<DrawnItem>* items = nullptr);

// Contour lines are white on a dark edge, `contour_width` units across their white.
inline constexpr double contour_width = 2.0;

}  // namespace rate::inspect
