/*
 * Derives the plane's size, the hypocentre's offsets in it and the top edge's centre from the
 * description's geometry and hypocentre, placing that centre with plane_position, which measures
 * from the hypocentre.
 */
#include "model/fault_plane.hpp"

#include "model/positions.hpp"

namespace rate::inspect {

FaultPlane fault_plane(const FaultDescription& description) {
    const FaultGeometry g = description.geometry();
    const HypocentreLocation h = description.hypocentre();
    FaultPlane p{};
    p.length_km = g.grid.nl * g.subfault_length_km;
    p.width_km = g.grid.nw * g.subfault_width_km;
    p.hypocentre_along_strike_km = (h.l - 0.5) * g.subfault_length_km;
    p.hypocentre_down_dip_km = (h.w - 0.5) * g.subfault_width_km;
    // The offsets are taken from the hypocentre: a 3 km plane with the hypocentre 1.5 km along
    // strike and 1 km down dip gives (0, -1), straight up dip.
    const SubfaultPosition top = plane_position(
        g, h, p.length_km / 2.0 - p.hypocentre_along_strike_km, -p.hypocentre_down_dip_km);
    p.top_centre_latitude_deg = top.latitude_deg;
    p.top_centre_longitude_deg = top.longitude_deg;
    return p;
}

}  // namespace rate::inspect
