#pragma once
// The map picture: the final slip on the fault's surface projection, in
// latitude and longitude on a Mercator map of the region (GMT's -JM), with
// the fault's outline and its top edge, the epicentre, the coastlines GMT
// holds (GSHHG) and a scale of kilometres; a colour bar, a key and a
// caption beneath. The cells' corners come from the fault description
// (positions.hpp, geodesics on WGS84); GMT clips the coastlines and
// projects every point; cairo draws, as for the other pictures.
//
// The region is the fault's extent and as much again on every side, at
// least 100 km, so that the coast the fault lies off is on the map.

#include <optional>
#include <string>
#include <vector>

#include "figures/figure_legend.hpp"
#include "figures/figure_surface.hpp"
#include "figures/map_axes.hpp"
#include "figures/map_geography.hpp"
#include "model/fault_geometry.hpp"
#include "model/subfault_field.hpp"

namespace rate::inspect {

struct FaultMapInput {
    std::string title;         // "" for no heading
    SubfaultField final_slip;  // the geometry's grid
    FaultGeometry geometry;
    HypocentreLocation hypocentre;
    std::optional<double> max_m;  // top of the colour scale
    PrintSize print;
};

// Where the map's parts stand on the page.
struct FaultMapLayout {
    Page page{0.0, 0.0};
    Heading heading;
    Box map;  // the frame of the map
    Region region;
    // Cell corners, (nl + 1) x (nw + 1), row of corners r outer: corner
    // (c, r) at [r * (nl + 1) + c], c = 0 the L1 edge, r = 0 the top edge.
    std::vector<MapPoint> corners;
    std::vector<std::vector<MapPoint>> coast;  // on the page
    MapPoint epicentre{0.0, 0.0};
    std::vector<AxisTick> longitude_ticks;  // at: from the map's left edge
    std::vector<AxisTick> latitude_ticks;   // at: from its top edge
    double latitude_label_width = 0.0;
    Box scale_bar;  // the bar itself, on the page
    std::string scale_label;
    double scale_latitude = 0.0;
    double epicentre_depth_km = 0.0;
    ColourKey key;
    LegendAndCaption foot;
    std::optional<std::string> refusal;  // why the map cannot be drawn
};

// Calls GMT: its failure (no coastline data, say) is the refusal.
FaultMapLayout fault_map_layout(const FaultMapInput& input);
void draw_fault_map(Canvas& canvas, const FaultMapInput& input, const FaultMapLayout& layout);

Outcome write_fault_map_figure(const FaultMapInput& input, FigureFormat format, ByteSink& sink,
                               std::vector<DrawnItem>* items = nullptr);

// "142°E", "38.5°N", "0.5°S", "170°W": a longitude east of 180 is west.
std::string longitude_text(double lon, double step);
std::string latitude_text(double lat, double step);

inline constexpr Rgb coast_colour{70, 70, 70};

}  // namespace rate::inspect
