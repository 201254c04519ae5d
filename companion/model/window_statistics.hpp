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
    // sum(slip * rake) / sum(slip) over the grid, with the tables' rakes;
    // NaN when no subfault slips.
    double mean_rake;
    double slip_sum;  // metres, over every subfault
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

// All windows together, as window 0: the peak over every window, the mean
// rake weighted by all slip, the sum of all slip.
WindowStats total_stats(const std::vector<WindowStats>& stats);

}  // namespace rate::inspect
