#pragma once
// Figures of the time windows: the peak slip and where it lies, the
// slip-weighted mean rake, the sum of slip. The moment is the model's.

#include <cstdint>
#include <rate/grid.hpp>
#include <vector>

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
    // sum(slip * rake) / sum(slip) over the grid; NaN when no subfault slips.
    double mean_rake;
    double slip_sum;  // metres, over every subfault
};

// Ties go to the first in table order: window, then W, then L.
Peak peak_slip(const std::vector<WindowTables>& windows);
// The peak of one table, labelled `window`; window 0 when every slip is zero.
Peak peak_in(const WindowTables& tables, std::int32_t window);
std::vector<WindowStats> window_stats(const std::vector<WindowTables>& windows);

// All windows together, as window 0: the peak over every window, the mean
// rake weighted by all slip, the sum of all slip.
WindowStats total_stats(const std::vector<WindowStats>& stats);

}  // namespace rate::inspect
