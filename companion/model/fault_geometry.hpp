#pragma once
// The numbers that place a fault in space, as a fault description gives
// them (conventions of Aki and Richards): strike is the azimuth of the top
// edge, clockwise from north; the fault dips to the right of the strike;
// column L runs along strike from L1, row W down dip from W1 at the top.

#include <cstdint>
#include <rate/grid.hpp>

namespace rate::inspect {

struct FaultGeometry {
    GridShape grid;
    double strike_deg;
    double dip_deg;             // (0, 90]
    double subfault_length_km;  // along strike
    double subfault_width_km;   // down dip
    double top_depth_km;        // of the fault's top edge
};

// The centre of subfault (w, l) is the hypocentre, at this latitude and
// longitude (WGS84).
struct HypocentreLocation {
    std::int32_t w;
    std::int32_t l;
    double latitude_deg;
    double longitude_deg;
};

}  // namespace rate::inspect
