/*
 * Computes per-window figures from a list of slip tables. peak_in scans one table, W outer and L
 * inner, and peak_slip keeps the highest peak over windows numbered from 1. window_stats builds
 * one entry per window with its peak, its slip sum and its slip-weighted mean rake. total_stats
 * folds those entries into a window-0 summary. A peak is replaced only by a strictly greater slip,
 * so ties keep the earlier find.
 */
#include "model/window_stats.hpp"

#include <cmath>
#include <limits>

namespace rate::inspect {

Peak peak_in(const WindowTables& tables, std::int32_t window) {
    Peak peak;
    const GridShape shape = tables.shape();
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        for (std::int32_t il = 1; il <= shape.nl; ++il) {
            // NaN never compares greater, so it is never a peak.
            if (tables.slip(il, iw) > peak.slip) peak = {tables.slip(il, iw), window, iw, il};
        }
    }
    return peak;
}

Peak peak_slip(const std::vector<WindowTables>& windows) {
    Peak best;
    for (std::size_t n = 0; n < windows.size(); ++n) {
        const Peak p = peak_in(windows[n], static_cast<std::int32_t>(n + 1));
        // A strict > keeps the earliest window among equal peaks.
        if (p.slip > best.slip) best = p;
    }
    return best;
}

std::vector<WindowStats> window_stats(const std::vector<WindowTables>& windows) {
    std::vector<WindowStats> stats;
    stats.reserve(windows.size());
    for (std::size_t n = 0; n < windows.size(); ++n) {
        const WindowTables& tables = windows[n];
        const GridShape shape = tables.shape();
        double sum = 0.0;
        double weighted_rake = 0.0;
        for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
            for (std::int32_t il = 1; il <= shape.nl; ++il) {
                const double slip = tables.slip(il, iw);
                sum += slip;
                weighted_rake += slip * tables.rake(il, iw);
            }
        }
        // For example, slips 1 and 3 with rakes 90 and 100 give (90 + 300) / 4 = 97.5. A zero sum
        // gives NaN, not a division by zero.
        const double mean_rake =
            sum != 0.0 ? weighted_rake / sum : std::numeric_limits<double>::quiet_NaN();
        const auto window = static_cast<std::int32_t>(n + 1);
        stats.push_back({window, peak_in(tables, window), mean_rake, sum});
    }
    return stats;
}

WindowStats total_stats(const std::vector<WindowStats>& stats) {
    // The peak starts at zero in window 0, so if every window is all zero the total keeps window
    // 0.
    WindowStats total{0, {}, 0.0, 0.0};
    double weighted_rake = 0.0;
    for (const WindowStats& w : stats) {
        if (w.peak.slip > total.peak.slip) total.peak = w.peak;
        total.slip_sum += w.slip_sum;
        // Weighting each window's mean by its slip sum gives the same result as weighting over
        // every subfault. Windows with a zero sum are skipped because their NaN mean would spoil
        // the total.
        if (w.slip_sum != 0.0) weighted_rake += w.mean_rake * w.slip_sum;
    }
    total.mean_rake = total.slip_sum != 0.0 ? weighted_rake / total.slip_sum
                                            : std::numeric_limits<double>::quiet_NaN();
    return total;
}

}  // namespace rate::inspect
