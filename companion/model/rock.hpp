#pragma once
// The rock at a depth as readers that take the rigidity from shear speed and
// density (SeisSol's, as DEN x VS^2) need it: what the description gives,
// and the one of the two it leaves out derived from its rigidity, so that
// density * vs^2 is the rigidity the moments use. Both given stay as given;
// neither given stays unknown.
//
//     rigidity 3e10 Pa, vs 3.5 km/s      -> density 3e10 / 3500^2 kg/m3 = 2.4489796 g/cm3
//     rigidity 3e10 Pa, density 2.7      -> vs sqrt(3e10 / 2700) m/s = 3.3333333 km/s
//     rigidity 3e10 Pa alone             -> neither

#include <optional>

#include "model/fault_description.hpp"

namespace rate::inspect {

struct Rock {
    std::optional<double> vs_km_s;
    std::optional<double> density_g_cm3;
};

Rock rock_at(const FaultDescription& description, double depth_km);

// density * vs^2 in Pa, from g/cm3 and km/s: 2.7 and 3.5 give 3.3075e10.
double rigidity_pa_of(double vs_km_s, double density_g_cm3) noexcept;

}  // namespace rate::inspect
