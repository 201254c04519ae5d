#pragma once
// The snapshots picture: one map of slip per chosen window, all on one
// colour scale, then the final slip on a scale of its own (it sums every
// window, so it would flatten theirs); rake arrows scaled by slip; axes;
// the hypocentre; a legend and a caption that counts what the scale hides.
//
// The page is as wide as asked. Panels run left to right, then down, in as
// many columns as make them largest within the page's width and height
// (print_size.hpp); their titles shorten where columns are narrow. The first
// column carries the down-dip labels, every panel its along-strike labels,
// and the last panel of each row its depth labels.

#include <optional>
#include <string>
#include <vector>

#include "figures/figure_legend.hpp"
#include "figures/figure_surface.hpp"
#include "figures/map_axes.hpp"
#include "figures/map_frame.hpp"
#include "figures/slip_map.hpp"
#include "figures/window_selection.hpp"
#include "model/quantities.hpp"

namespace rate::inspect {

// Every map has the final slip's shape.
struct SnapshotsInput {
    std::string title;                   // names the model in the heading; "" for none
    std::vector<SlipRakeField> windows;  // window 1 first
    SlipRakeField final_slip;            // final slip and final rake
    WindowSelection selection;           // windows beyond `windows` are left out
    std::optional<FaultGeometry> geometry;
    std::optional<SubfaultIndex> hypocentre;
    std::optional<double> sample_interval_s;  // panel titles gain the window's time
    std::optional<double> window_max_m;       // top of the windows' scale
    std::optional<double> final_max_m;        // top of the final slip's scale
    PrintSize print;
};

struct SnapshotPanel {
    std::int32_t window;  // 0 for the final slip
    std::string title;
    MapFrame frame;
    AxisSides sides;
};

struct SnapshotsLayout {
    Page page{0.0, 0.0};
    Heading heading;
    int columns = 1;
    std::vector<SnapshotPanel> panels;
    MapAxes axes;
    double star_radius = 0.0;  // of the hypocentre
    ColourKey window_key;
    ColourKey final_key;
    double along_title_y = 0.0;  // below the maps, and below the down-dip title
    Box window_bar;              // on the page
    Box final_bar;
    LegendAndCaption foot;
    std::optional<std::string> refusal;  // why the picture cannot be drawn
};

SnapshotsLayout snapshots_layout(const SnapshotsInput& input);
void draw_snapshots(Canvas& canvas, const SnapshotsInput& input, const SnapshotsLayout& layout);

// `items`, when given, receives what the drawing placed (for tests of the
// layout as drawn). A layout's refusal is the outcome, before any byte.
Outcome write_snapshots_figure(const SnapshotsInput& input, FigureFormat format, ByteSink& sink,
                               std::vector<DrawnItem>* items = nullptr);

}  // namespace rate::inspect
