/*
 * Checks, in a fixed order, that a model holds only finite values. The area comes first, then row
 * by row (W outer, L inner) the row's rigidity, each window's slip and the final slip of every
 * subfault, and last the total moment. The message names the first non-finite value met; nullopt
 * means every value checked is finite.
 */
#include "exports/finite_model.hpp"

#include <cmath>

#include "model/quantities.hpp"
#include "model/text_format.hpp"

namespace rate::inspect {

std::optional<std::string> not_finite_in(const KinematicModel& model,
                                         const FaultQuantities& fault) {
    if (!std::isfinite(fault.moment_terms.area_m2)) {
        return format("the subfaults' area is not finite (%g m2)", fault.moment_terms.area_m2);
    }
    const GridShape shape = model.shape();
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        // Rigidity is held per row at index iw - 1, so it is checked once before that row's
        // subfaults.
        const double mu = fault.moment_terms.rigidity_pa[static_cast<std::size_t>(iw - 1)];
        if (!std::isfinite(mu)) return format("row W%d: its rigidity is not known (%g Pa)", iw, mu);
        for (std::int32_t il = 1; il <= shape.nl; ++il) {
            for (std::int32_t n = 1; n <= model.windows(); ++n) {
                const ComponentSlip u = component_slip(model, n, il, iw);
                if (!std::isfinite(window_slip_m(model, n, il, iw))) {
                    return format("W%d L%d: the slip of window %d is not finite (u1 %g, u2 %g)", iw,
                                  il, n, u.u1_m, u.u2_m);
                }
            }
            const double final = final_slip(model, il, iw).slip_m;
            if (!std::isfinite(final)) {
                return format("W%d L%d: the final slip is not finite (%g)", iw, il, final);
            }
        }
    }
    if (!std::isfinite(fault.moments.total_nm)) {
        return format("the moment is not finite (M0 %g N m)", fault.moments.total_nm);
    }
    return std::nullopt;
}

}  // namespace rate::inspect
