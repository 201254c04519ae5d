/*
 * Summarises slip per window and over the whole model: peak slip, the sum of slip lengths, and the
 * vector sum of components turned into W1 L1's frame, from which a mean rake follows. window_stats
 * builds one record per window; total_stats folds those records and must be given the same frame
 * to get a consistent mean rake.
 */
#include "model/window_statistics.hpp"

#include <cmath>
#include <limits>

#include "model/quantities.hpp"

namespace rate::inspect {

namespace {

template <class SlipAt>
Peak peak_of(GridShape shape, std::int32_t window, SlipAt slip_at) {
    Peak peak;
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        for (std::int32_t il = 1; il <= shape.nl; ++il) {
            const double slip = slip_at(il, iw);
            // NaN never compares greater, so it is never a peak.
            if (slip > peak.slip) peak = {slip, window, iw, il};
        }
    }
    return peak;
}

// NaN where nothing slips: slip that cancels out still has a direction.
double mean_direction(double frame_deg, ComponentSlip vector, double slip_sum) {
    // Only a sum of exactly zero gives NaN; a NaN sum is not equal to zero and goes on to
    // direction_of.
    if (!(slip_sum != 0.0)) return std::numeric_limits<double>::quiet_NaN();
    return direction_of(frame_deg, vector.u1_m, vector.u2_m);
}

Peak peak_of_window(const KinematicModel& model, std::int32_t window) {
    return peak_of(model.shape(), window, [&](std::int32_t il, std::int32_t iw) {
        return window_slip_m(model, window, il, iw);
    });
}

}  // namespace

Peak peak_in(const SubfaultField& slip, std::int32_t window) {
    return peak_of(slip.shape, window,
                   [&](std::int32_t il, std::int32_t iw) { return slip.at(il, iw); });
}

Peak peak_slip(const KinematicModel& model) {
    Peak best;
    for (std::int32_t n = 1; n <= model.windows(); ++n) {
        const Peak p = peak_of_window(model, n);
        // Strictly greater, so a tie keeps the earlier window.
        if (p.slip > best.slip) best = p;
    }
    return best;
}

FinalPeak peak_final_slip(const KinematicModel& model) {
    const SlipRakeField final = final_slip_field(model);
    // The final field is passed as window 1, so a peak found there carries window 1; the rake is
    // read only when such a peak exists.
    FinalPeak found{peak_in(final.slip, 1), 0.0};
    if (found.peak.window != 0) found.rake_deg = final.rake.at(found.peak.il, found.peak.iw);
    return found;
}

std::vector<WindowStats> window_stats(const KinematicModel& model) {
    std::vector<WindowStats> stats;
    stats.reserve(static_cast<std::size_t>(model.windows()));
    const GridShape shape = model.shape();
    // One frame for all windows and subfaults, so their turned components add as vectors.
    const double frame_deg = model.rake1(1, 1);
    for (std::int32_t n = 1; n <= model.windows(); ++n) {
        double sum = 0.0;
        ComponentSlip vector{0.0, 0.0};
        for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
            for (std::int32_t il = 1; il <= shape.nl; ++il) {
                // Lengths add into `sum` regardless of direction, while the turned components
                // below can cancel.
                sum += window_slip_m(model, n, il, iw);
                const ComponentSlip u =
                    turned_to(model, il, iw, component_slip(model, n, il, iw), frame_deg);
                vector.u1_m += u.u1_m;
                vector.u2_m += u.u2_m;
            }
        }
        stats.push_back({n, peak_of_window(model, n), mean_direction(frame_deg, vector, sum), sum,
                         vector.u1_m, vector.u2_m});
    }
    return stats;
}

WindowStats total_stats(const std::vector<WindowStats>& stats, double frame_deg) {
    // Window 0 marks the record as the total over all windows.
    WindowStats total{0, {}, 0.0, 0.0, 0.0, 0.0};
    for (const WindowStats& w : stats) {
        if (w.peak.slip > total.peak.slip) total.peak = w.peak;
        total.slip_sum += w.slip_sum;
        total.sum1_m += w.sum1_m;
        total.sum2_m += w.sum2_m;
    }
    // The mean rake of the summed vectors, in the frame the records were built in.
    total.mean_rake = mean_direction(frame_deg, {total.sum1_m, total.sum2_m}, total.slip_sum);
    return total;
}

}  // namespace rate::inspect
