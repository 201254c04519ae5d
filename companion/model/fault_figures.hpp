#pragma once
// A fault description applied to a model: where every subfault lies, the
// rigidity of each row and the moment series, computed once and rendered by
// every export (and, later, the summary and the figures).

#include <rate/grid.hpp>
#include <vector>

#include "model/fault_description.hpp"
#include "model/model.hpp"
#include "model/positions.hpp"

namespace rate::inspect {

// What fault_figures() reads from the description.
inline constexpr Needs fault_figures_needs{.positions = true, .times = true, .moment = true};

struct FaultFigures {
    FaultDescription description;
    std::vector<SubfaultPosition> positions;  // rows W outer, columns L inner
    MomentTerms moment_terms;
    MomentSeries moments;

    [[nodiscard]] const SubfaultPosition& position(std::int32_t il, std::int32_t iw) const {
        return positions[static_cast<std::size_t>(iw - 1) *
                             static_cast<std::size_t>(description.grid.nl) +
                         static_cast<std::size_t>(il - 1)];
    }
};

// The subfault area and each row's rigidity, from a description that meets
// Needs{.moment = true}: a rigidity that does not change with depth needs
// no dip nor top depth.
MomentTerms moment_terms_of(const FaultDescription& description);

// The description meets fault_figures_needs and agrees with the grid.
FaultFigures fault_figures(const FaultDescription& description, const Grid& grid,
                           const std::vector<WindowTables>& windows);

}  // namespace rate::inspect
