#pragma once
// The fault plane as a whole, as the exchange formats' headers describe it.
// Lengths are in the plane; the hypocentre is the centre of its subfault.
//
//     length, width        columns * subfault length, rows * subfault width
//     hypocentre along     (l - 1/2) * subfault length, from the top-left
//       strike             corner (FSP HypX; SRF's SHYP is this - length / 2,
//                          from the middle of the top edge)
//     hypocentre down dip  (w - 1/2) * subfault width, from the top edge
//                          (FSP Hypz, SRF DHYP)
//     top centre           the middle of the top edge (SRF ELAT, ELON)
//
// Worked example: 3 columns of 1 km and 2 rows of 2 km with the hypocentre
// at W1 L2 give a plane of 3 km x 4 km, the hypocentre 1.5 km along strike
// and 1 km down dip, the top centre straight up dip of it.

#include "model/fault_description.hpp"

namespace rate::inspect {

struct FaultPlane {
    double length_km;
    double width_km;
    double hypocentre_along_strike_km;
    double hypocentre_down_dip_km;
    double top_centre_latitude_deg;
    double top_centre_longitude_deg;
};

// The description meets Needs{.positions = true}.
FaultPlane fault_plane(const FaultDescription& description);

}  // namespace rate::inspect
