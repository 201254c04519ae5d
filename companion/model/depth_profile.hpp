#pragma once
// A property of the rock around the fault (rigidity, shear-wave speed,
// density) that is either one value everywhere or a column of layers by
// depth. A layer holds from the bottom of the one above it down to its
// to_depth_km, that depth included:
//
//     layers { 5.0 km: 2.0e10 }, { 1.0e9 km: 3.5e10 }
//         4.99 km -> 2.0e10    5.0 km -> 2.0e10    5.01 km -> 3.5e10
//         2.0e9 km -> nothing (below the last layer)
//
// The first layer reaches up without limit, so a depth above the surface
// still has a value.

#include <optional>
#include <vector>

namespace rate::inspect {

struct DepthLayer {
    double to_depth_km;
    double value;
    friend bool operator==(const DepthLayer&, const DepthLayer&) = default;
};

class DepthProfile {
public:
    // One layer reaching every depth.
    static DepthProfile uniform(double value);
    // Layers whose to_depth_km strictly increase; the caller has checked them.
    static DepthProfile layered(std::vector<DepthLayer> layers);

    // Nothing below the last layer.
    [[nodiscard]] std::optional<double> at(double depth_km) const noexcept;
    // Whether the value does not change with depth.
    [[nodiscard]] bool is_uniform() const noexcept { return uniform_; }
    [[nodiscard]] const std::vector<DepthLayer>& layers() const noexcept { return layers_; }

    friend bool operator==(const DepthProfile&, const DepthProfile&) = default;

private:
    std::vector<DepthLayer> layers_;
    bool uniform_ = false;
};

}  // namespace rate::inspect
