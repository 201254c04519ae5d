#include "figures/map_frame.hpp"

#include <algorithm>
#include <cmath>

namespace rate::inspect {

CellSize cell_size_for(GridShape shape, const std::optional<FaultGeometry>& geometry, double target,
                       int smallest, int largest) {
    double aspect_w = 1.0;  // a cell's sides relative to its longer side
    double aspect_h = 1.0;
    if (geometry) {
        const double longer = std::max(geometry->subfault_length_km, geometry->subfault_width_km);
        aspect_w = geometry->subfault_length_km / longer;
        aspect_h = geometry->subfault_width_km / longer;
    }
    const double span = std::max(shape.nl * aspect_w, shape.nw * aspect_h);
    const double side = std::clamp(std::floor(target / span), static_cast<double>(smallest),
                                   static_cast<double>(largest));
    auto whole = [&](double aspect) {
        return std::clamp(static_cast<int>(std::lround(side * aspect)), smallest, largest);
    };
    return {whole(aspect_w), whole(aspect_h)};
}

}  // namespace rate::inspect
