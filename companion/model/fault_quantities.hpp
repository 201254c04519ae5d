#pragma once
// A model on its fault: where every subfault lies, the rigidity of each row
// and the moment series, computed once and used by every export.

#include <vector>

#include "model/fault_description.hpp"
#include "model/kinematic_model.hpp"
#include "model/positions.hpp"
#include "model/quantities.hpp"

namespace rate::inspect {

// What fault_quantities() reads from the model's fault.
inline constexpr Needs fault_quantities_needs{.positions = true, .times = true, .moment = true};

struct FaultQuantities {
    GridShape shape;
    std::vector<SubfaultPosition> positions;  // rows W outer, columns L inner
    MomentTerms moment_terms;
    MomentSeries moments;

    [[nodiscard]] const SubfaultPosition& position(std::int32_t il, std::int32_t iw) const {
        return positions[static_cast<std::size_t>(iw - 1) * static_cast<std::size_t>(shape.nl) +
                         static_cast<std::size_t>(il - 1)];
    }
};

// The subfault area and each row's rigidity, from a description that meets
// Needs{.moment = true}: a rigidity that does not change with depth needs
// no dip nor top depth.
MomentTerms moment_terms_of(const FaultDescription& description);

// The model's fault meets fault_quantities_needs.
FaultQuantities fault_quantities(const KinematicModel& model);

}  // namespace rate::inspect
