/*
 * Computes each subfault's rupture onset from its per-window slip components. A running vector sum
 * is compared with onset_share of the final vector slip, and the first window that reaches it
 * gives the time. rupture_onset_field gathers each subfault's series from the per-window maps and
 * passes it to rupture_onset_s, so the whole field follows one rule.
 */
#include "rupture_onset.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rate::inspect {

double rupture_onset_s(std::span<const double> u35, std::span<const double> u125,
                       double sample_interval_s) noexcept {
    // Windows past the end of the shorter series are ignored in both passes.
    const std::size_t windows = std::min(u35.size(), u125.size());
    double final35 = 0.0;
    double final125 = 0.0;
    for (std::size_t n = 0; n < windows; ++n) {
        final35 += u35[n];
        final125 += u125[n];
    }
    const double final_slip = std::hypot(final35, final125);
    const double none = std::numeric_limits<double>::quiet_NaN();
    // A NaN final slip fails the first test, since every comparison with NaN is false.
    if (!(final_slip > 0.0) || !std::isfinite(final_slip)) return none;
    const double threshold = onset_share * final_slip;
    double sum35 = 0.0;
    double sum125 = 0.0;
    for (std::size_t n = 0; n < windows; ++n) {
        sum35 += u35[n];
        sum125 += u125[n];
        // With u35 = {3}, u125 = {4} and dt = 2, the final slip is 5 and the threshold 0.5; window
        // 1 already gives 5, so the onset is 2 s.
        if (std::hypot(sum35, sum125) >= threshold)
            return static_cast<double>(n + 1) * sample_interval_s;
    }
    return none;  // not reached: the last sum is the final slip
}

SubfaultValues rupture_onset_field(const std::vector<SubfaultValues>& u35,
                                   const std::vector<SubfaultValues>& u125,
                                   double sample_interval_s) {
    const std::size_t windows = std::min(u35.size(), u125.size());
    // With no windows the shape is 0 by 0, and the result is empty.
    const GridShape shape = windows > 0 ? u35.front().shape : GridShape{0, 0};
    SubfaultValues onset = SubfaultValues::zeros(shape);
    // Scratch series reused for every subfault; each pass overwrites all `windows` entries.
    std::vector<double> a(windows);
    std::vector<double> b(windows);
    for (std::size_t i = 0; i < onset.values.size(); ++i) {
        for (std::size_t n = 0; n < windows; ++n) {
            a[n] = u35[n].values[i];
            b[n] = u125[n].values[i];
        }
        onset.values[i] = rupture_onset_s(a, b, sample_interval_s);
    }
    return onset;
}

}  // namespace rate::inspect
