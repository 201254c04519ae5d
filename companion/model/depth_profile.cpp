/*
 * Looks up a rock property by depth. uniform stores one layer whose bottom is at infinity; layered
 * keeps the layers it is given; at finds the layer for a depth by binary search over the layers'
 * bottoms.
 */
#include "model/depth_profile.hpp"

#include <algorithm>
#include <limits>
#include <utility>

namespace rate::inspect {

DepthProfile DepthProfile::uniform(double value) {
    DepthProfile p;
    // An infinite bottom means lower_bound stops at this layer for any finite depth, so a uniform
    // profile always has a value.
    p.layers_ = {{std::numeric_limits<double>::infinity(), value}};
    p.uniform_ = true;
    return p;
}

DepthProfile DepthProfile::layered(std::vector<DepthLayer> layers) {
    DepthProfile p;
    p.layers_ = std::move(layers);
    return p;
}

std::optional<double> DepthProfile::at(double depth_km) const noexcept {
    // The first layer whose bottom is at or below the depth.
    const auto layer =
        std::lower_bound(layers_.begin(), layers_.end(), depth_km,
                         [](const DepthLayer& l, double depth) { return l.to_depth_km < depth; });
    if (layer == layers_.end()) return std::nullopt;
    return layer->value;
}

}  // namespace rate::inspect
