/*
 * Derives the figures a command shows from a fault description: subfault positions from its
 * geometry and hypocentre, moment terms from rigidity and subfault sizes, and a moment series over
 * the rate grid's windows, scaled by the sample interval.
 */
#include "model/fault_figures.hpp"

namespace rate::inspect {

// Every value() here throws std::bad_optional_access when a key is absent, so the caller must have
// passed require() with moment needs first.
MomentTerms moment_terms_of(const FaultDescription& d) {
    const DepthProfile& rigidity = d.rigidity_pa.value();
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

// Also needs positions and times accepted, since geometry, hypocentre and sample_interval_s are
// read unchecked.
FaultFigures fault_figures(const FaultDescription& description, const Grid& grid,
                           const std::vector<WindowTables>& windows) {
    FaultFigures f{description, {}, {}, {}};
    const FaultGeometry geometry = description.geometry();
    f.positions = subfault_positions(geometry, description.hypocentre());
    f.moment_terms = moment_terms_of(description);
    f.moments = moment_series(grid, windows, f.moment_terms, description.sample_interval_s.value());
    return f;
}

}  // namespace rate::inspect
