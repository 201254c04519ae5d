#include "model/positions.hpp"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Math.hpp>
#include <cmath>

#include "model/quantities.hpp"

namespace rate::inspect {

SubfaultPosition plane_position(const FaultGeometry& geometry, const HypocentreLocation& hypocentre,
                                double along_strike_km, double down_dip_km) {
    using GeographicLib::Math;
    SubfaultPosition p{};
    p.along_strike_km = along_strike_km;
    p.down_dip_km = down_dip_km;
    p.depth_km =
        centre_depth_km(geometry, hypocentre.w) + down_dip_km * Math::sind(geometry.dip_deg);
    // The horizontal offset in axes along strike and 90 degrees clockwise
    // from it; atan2d of (right, ahead) is the angle clockwise from strike.
    const double ahead_km = along_strike_km;
    const double right_km = down_dip_km * Math::cosd(geometry.dip_deg);
    const double azimuth_deg = geometry.strike_deg + Math::atan2d(right_km, ahead_km);
    const double distance_km = std::hypot(ahead_km, right_km);
    GeographicLib::Geodesic::WGS84().Direct(hypocentre.latitude_deg, hypocentre.longitude_deg,
                                            azimuth_deg, distance_km * 1000.0, p.latitude_deg,
                                            p.longitude_deg);
    // From the strike's axes, not the azimuth's sine and cosine: sind and
    // cosd are exact at multiples of 90 degrees, so a fault striking north
    // has its columns at east 0 exactly.
    const double sin_strike = Math::sind(geometry.strike_deg);
    const double cos_strike = Math::cosd(geometry.strike_deg);
    p.east_km = ahead_km * sin_strike + right_km * cos_strike;
    p.north_km = ahead_km * cos_strike - right_km * sin_strike;
    return p;
}

SubfaultPosition subfault_position(const FaultGeometry& geometry,
                                   const HypocentreLocation& hypocentre, std::int32_t il,
                                   std::int32_t iw) {
    SubfaultPosition p =
        plane_position(geometry, hypocentre, (il - hypocentre.l) * geometry.subfault_length_km,
                       (iw - hypocentre.w) * geometry.subfault_width_km);
    // The row's own depth, as the model has it, not the hypocentre's plus
    // an offset, which could differ in the last bit.
    p.depth_km = centre_depth_km(geometry, iw);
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
