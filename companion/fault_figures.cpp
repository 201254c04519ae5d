/*
 * Collects the figures for one fault description over a grid and its window tables: the subfault
 * positions, the per-subfault moment terms from rigidity, and then the moment series, which needs
 * those terms to be computed first.
 */
#include "fault_figures.hpp"

namespace rate::inspect {

FaultFigures fault_figures(const FaultDescription& description, const Grid& grid,
                           const std::vector<WindowTables>& windows) {
    FaultFigures f{description, {}, {}, {}};
    const FaultGeometry geometry = description.geometry();
    f.positions = subfault_positions(geometry, description.hypocentre());
    f.moment_terms = moment_terms(geometry, description.rigidity_pa.value());
    f.moments = moment_series(grid, windows, f.moment_terms, description.sample_interval_s.value());
    return f;
}

}  // namespace rate::inspect
