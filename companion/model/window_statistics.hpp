#pragma once
// Figures of the time windows: the peak slip and where it lies, the
// slip-weighted mean rake, the sum of slip. The moment is the model's
// (quantities.hpp).

#include <cstdint>
#include <vector>

#include "model/kinematic_model.hpp"
#include "model/subfault_field.hpp"

namespace rate::inspect {

struct Peak {
    double slip = 0.0;
    std::int32_t window = 0;  // 0 while every slip is zero
    std::int32_t iw = 0;
    std::int32_t il = 0;
};

struct WindowStats {
    std::int32_t window;
    Peak peak;
    // The direction of the window's slip vectors summed: the mean of their
    // directions as vectors, each weighted by its slip, so that 179 and -179
    // average to 180; NaN when no subfault slips.
    double mean_rake;
    double slip_sum;  // metres, over every subfault
    // The summed slip vector, in the components' frame of W1 L1 (m).
    double sum1_m;
    double sum2_m;
};

// The peak of one field of slips, labelled `window`; window 0 when every
// slip is zero. Ties go to the first in table order: W, then L.
Peak peak_in(const SubfaultField& slip, std::int32_t window);
// Over every window; ties go to the earliest window.
Peak peak_slip(const KinematicModel& model);
// The peak of the final slips, and the final rake there.
struct FinalPeak {
    Peak peak;        // window 1 when found, 0 when every final slip is zero
    double rake_deg;  // the final rake there
};
FinalPeak peak_final_slip(const KinematicModel& model);

std::vector<WindowStats> window_stats(const KinematicModel& model);

// All windows together, as window 0: the peak over every window, the
// direction of all their slip vectors summed, the sum of all slip.
// `frame_deg` is rake1 of W1 L1, the frame of the sums.
WindowStats total_stats(const std::vector<WindowStats>& stats, double frame_deg);

}  // namespace rate::inspect
