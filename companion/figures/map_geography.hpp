#pragma once
// The cartography of a map, from GMT through its C API: the coastlines
// (GSHHG, at the resolution GMT picks for the region and has installed)
// within a region, and points in Mercator, the projection of the field's
// regional maps (GMT -JM). Nothing here draws: the maps are drawn by cairo
// like the other pictures, in the same fonts and the same three formats.
//
// Projected points are in cm on a map `width_cm` wide, x east and y north
// from the region's south-west corner.

#include <string>
#include <vector>

#include "model/outcome.hpp"

namespace rate::inspect {

struct GeoPoint {
    double lon;
    double lat;
};

struct MapPoint {
    double x;
    double y;
};

// West and east may pass 180 (170 to 190): a region across the date line.
struct Region {
    double west;
    double east;
    double south;
    double north;
};

struct ProjectedMap {
    double width = 0.0;  // cm
    double height = 0.0;
    std::vector<std::vector<MapPoint>> coast;  // polylines, clipped to the region
    std::vector<MapPoint> points;              // the points asked, in their order
};

// Coastlines of `region` and `points`, projected; failed with GMT's own
// words when GMT cannot (no coastline data installed, say).
Outcome project_map(const Region& region, double width_cm, const std::vector<GeoPoint>& points,
                    ProjectedMap& out);

}  // namespace rate::inspect
