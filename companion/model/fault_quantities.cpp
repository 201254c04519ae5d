/*
 * Computes a model's subfault positions, per-row moment terms and moment series once, from its
 * fault description. The terms must be built before the series, which is computed from them.
 */
#include "model/fault_quantities.hpp"

namespace rate::inspect {

MomentTerms moment_terms_of(const FaultDescription& d) {
    const DepthProfile& rigidity = d.rigidity_pa.value();
    // A uniform profile gives every row its first layer's value, so no depth, and hence no dip or
    // top depth, is read; other profiles are looked up at each row's centre depth.
    if (rigidity.is_uniform()) {
        return uniform_moment_terms(
            rigidity.layers().front().value,
            subfault_area_m2(d.subfault_length_km.value(), d.subfault_width_km.value()), d.grid.nw);
    }
    // Depth needs dip and top depth, not the strike, which the moment may lack.
    const FaultGeometry depths{d.grid,
                               0.0,
                               d.dip_deg.value(),
                               d.subfault_length_km.value(),
                               d.subfault_width_km.value(),
                               d.top_depth_km.value()};
    return moment_terms(depths, rigidity);
}

FaultQuantities fault_quantities(const KinematicModel& model) {
    const FaultDescription& d = model.fault;
    // Only the shape is set here; the other three members are filled in the order below.
    FaultQuantities f{model.shape(), {}, {}, {}};
    f.positions = subfault_positions(d.geometry(), d.hypocentre());
    f.moment_terms = moment_terms_of(d);
    f.moments = moment_series(model, f.moment_terms, d.sample_interval_s.value());
    return f;
}

}  // namespace rate::inspect
