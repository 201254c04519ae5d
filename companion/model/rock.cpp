/*
 * Fills in the rock at a depth from a fault description's optional profiles, deriving whichever of
 * shear speed and density is missing from the rigidity. rigidity_pa_of converts between the units
 * used here and pascals.
 */
#include "model/rock.hpp"

#include <cmath>

namespace rate::inspect {

namespace {

// g/cm3 * (km/s)^2 -> kg/m3 * (m/s)^2 = Pa
constexpr double pa_per_g_cm3_km2_s2 = 1.0e3 * 1.0e6;

std::optional<double> value_at(const std::optional<DepthProfile>& profile, double depth_km) {
    return profile ? profile->at(depth_km) : std::nullopt;
}

}  // namespace

double rigidity_pa_of(double vs_km_s, double density_g_cm3) noexcept {
    return density_g_cm3 * vs_km_s * vs_km_s * pa_per_g_cm3_km2_s2;
}

Rock rock_at(const FaultDescription& d, double depth_km) {
    Rock rock{value_at(d.vs_km_s, depth_km), value_at(d.density_g_cm3, depth_km)};
    const std::optional<double> mu = value_at(d.rigidity_pa, depth_km);
    // Returned as read when no rigidity is known, or when both or neither of vs and density are.
    if (!mu || rock.vs_km_s.has_value() == rock.density_g_cm3.has_value()) return rock;
    if (rock.vs_km_s) {
        // density = mu / vs^2, the unit factor bringing pascals back to g/cm3.
        rock.density_g_cm3 = *mu / (*rock.vs_km_s * *rock.vs_km_s * pa_per_g_cm3_km2_s2);
    } else {
        rock.vs_km_s = std::sqrt(*mu / (*rock.density_g_cm3 * pa_per_g_cm3_km2_s2));
    }
    return rock;
}

}  // namespace rate::inspect
