#pragma once
// Rupture onset: the time at which a subfault's slip first reaches 10 % of
// its final slip. A quantity of the model; it lives here, in plain terms,
// until the model provides it, and moves there unchanged.
//
// The slip reached after window n is the length of (sum of u35, sum of u125)
// over windows 1 to n, the same sums that give the final slip after the last
// window; the onset is the time of the first window at which it reaches the
// share, n * sample_interval_s. Where a subfault never slips (final slip zero)
// or a sum is not finite there is no onset: NaN.
//
//     u35 = {0, 0.5, 4.5}, u125 = {0, 0, 0}, dt = 2  ->  4 s  (0.5 of 5.0 in window 2)
//     u35 = {0, 0, 0},     u125 = {0, 0, 0}          ->  NaN

#include <span>
#include <vector>

#include "figure_inputs.hpp"

namespace rate::inspect {

inline constexpr double onset_share = 0.1;

// The component slips (m) of one subfault in windows 1, 2, ..., as long as
// the shorter of the two series.
double rupture_onset_s(std::span<const double> u35, std::span<const double> u125,
                       double sample_interval_s) noexcept;

// The onset of every subfault, from one map of u35 and one of u125 per window.
SubfaultValues rupture_onset_field(const std::vector<SubfaultValues>& u35,
                                   const std::vector<SubfaultValues>& u125,
                                   double sample_interval_s);

}  // namespace rate::inspect
