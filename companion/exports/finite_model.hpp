#pragma once
// What formats without a word for infinity (SRF, FSP) cannot hold: a model
// whose area, a rigidity, a slip or the moment is not finite. Such a
// file would be read back as numbers by some readers and refused by others;
// it is refused here instead, naming the first value at fault.
//
//     a sample of 1e308 at W3 L5 in window 2   ->   "W3 L5: the slip of window 2 is not
//                                                   finite (u35 5e+307, u125 0)"

#include <optional>
#include <string>

#include "model/fault_quantities.hpp"
#include "model/kinematic_model.hpp"

namespace rate::inspect {

std::optional<std::string> not_finite_in(const KinematicModel& model, const FaultQuantities& fault);

}  // namespace rate::inspect
