/*
 * Places each subfault's centre on the WGS84 ellipsoid. The subfault's offset from the
 * hypocentre's cell is taken in whole subfault sizes along strike and down dip. The down-dip part
 * is projected to the horizontal by cos(dip), turned into an azimuth and a distance, and passed to
 * a geodesic direct problem from the hypocentre's latitude and longitude. subfault_positions does
 * this for every cell, W outer and L inner, so cell (iw, il) lands at index (iw-1)*nl + (il-1).
 */
#include "positions.hpp"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Math.hpp>
#include <cmath>

#include "model.hpp"

namespace rate::inspect {

SubfaultPosition subfault_position(const FaultGeometry& geometry,
                                   const HypocentreLocation& hypocentre, std::int32_t il,
                                   std::int32_t iw) {
    using GeographicLib::Math;
    SubfaultPosition p{};
    p.along_strike_km = (il - hypocentre.l) * geometry.subfault_length_km;
    p.down_dip_km = (iw - hypocentre.w) * geometry.subfault_width_km;
    p.depth_km = centre_depth_km(geometry, iw);
    // The horizontal offset in axes along strike and 90 degrees clockwise
    // from it; atan2d of (right, ahead) is the angle clockwise from strike.
    const double ahead_km = p.along_strike_km;
    // Only the horizontal part of the down-dip offset moves the point on the map. For example, 10
    // km down dip at a dip of 30 degrees gives about 8.66 km.
    const double right_km = p.down_dip_km * Math::cosd(geometry.dip_deg);
    // For example, strike 90 with ahead 0 and right 10 km gives atan2d(10, 0) = 90, so the azimuth
    // is 180 (due south), clockwise from an eastward strike.
    const double azimuth_deg = geometry.strike_deg + Math::atan2d(right_km, ahead_km);
    // The hypocentre's own cell has distance 0 and returns the hypocentre's coordinates.
    const double distance_m = std::hypot(ahead_km, right_km) * 1000.0;
    GeographicLib::Geodesic::WGS84().Direct(hypocentre.latitude_deg, hypocentre.longitude_deg,
                                            azimuth_deg, distance_m, p.latitude_deg,
                                            p.longitude_deg);
    return p;
}

std::vector<SubfaultPosition> subfault_positions(const FaultGeometry& geometry,
                                                 const HypocentreLocation& hypocentre) {
    std::vector<SubfaultPosition> positions;
    positions.reserve(static_cast<std::size_t>(geometry.grid.nw) *
                      static_cast<std::size_t>(geometry.grid.nl));
    for (std::int32_t iw = 1; iw <= geometry.grid.nw; ++iw) {
        for (std::int32_t il = 1; il <= geometry.grid.nl; ++il)
            positions.push_back(subfault_position(geometry, hypocentre, il, iw));
    }
    return positions;
}

}  // namespace rate::inspect
