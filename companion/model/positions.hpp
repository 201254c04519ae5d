#pragma once
// Where each subfault's centre lies. Offsets are measured in the fault's
// plane from the hypocentre's centre: x along strike, d down dip (km, by
// whole subfaults). Horizontally the centre is x along the strike azimuth
// and d cos(dip) along strike + 90 degrees from the hypocentre; latitude and
// longitude solve the geodesic direct problem on WGS84 for that azimuth and
// distance (GeographicLib, accurate to nanometres), not a flat-earth step.
//
//     strike 0, dip 90: every row lies straight below the hypocentre
//     strike 0, dip 45: a row below lies east of it, a column after it north
//     strike 90:        a row below lies south, a column after it east
//
// East and north are that same horizontal offset in components: the
// geodesic's length and starting azimuth from the hypocentre, as an
// azimuthal equidistant projection centred there would give them.

#include <cstdint>
#include <vector>

#include "model/fault_geometry.hpp"

namespace rate::inspect {

struct SubfaultPosition {
    double along_strike_km;  // (l - hypocentre l) * subfault length
    double down_dip_km;      // (w - hypocentre w) * subfault width
    double depth_km;         // of the centre
    double latitude_deg;
    double longitude_deg;  // in [-180, 180]
    double east_km;        // of the hypocentre, horizontally
    double north_km;
};

SubfaultPosition subfault_position(const FaultGeometry& geometry,
                                   const HypocentreLocation& hypocentre, std::int32_t il,
                                   std::int32_t iw);

// Any point of the plane, by its offsets from the hypocentre's centre (a
// corner or the middle of an edge); depth_km is the hypocentre's depth plus
// down_dip_km * sin(dip).
SubfaultPosition plane_position(const FaultGeometry& geometry, const HypocentreLocation& hypocentre,
                                double along_strike_km, double down_dip_km);

// Every subfault, rows W outer and columns L inner: (il, iw) at
// (iw - 1) * nl + (il - 1).
std::vector<SubfaultPosition> subfault_positions(const FaultGeometry& geometry,
                                                 const HypocentreLocation& hypocentre);

}  // namespace rate::inspect
