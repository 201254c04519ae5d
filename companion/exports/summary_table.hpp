#pragma once
// The table of `summary`, with the seismic moment when the rock and the
// subfaults are known: as aligned text, a row per window, a total row, the
// peaks and the totals; as CSV, tidy data: a row per window and nothing
// else, so that the sum of a column is the total.
//
// The moments come from the model (model.hpp) on one of two faults:
//
//     --rigidity PA --area M2   one layer, no sample interval: per window the
//                               moment and its Mw
//     --fault F.toml            rigidity by depth and the sample interval:
//                               per window also the time, the moment rate
//                               and the cumulative moment, and the peak
//                               moment rate with its time
//
// Per-window moments are printed to 5 significant digits in the text (a
// table to read) and 7 in CSV; the totals' lines to 7, so that a reader
// may check a moment computed elsewhere to 1e-6.

#include <optional>
#include <string>
#include <vector>

#include "model/kinematic_model.hpp"
#include "model/quantities.hpp"
#include "model/window_statistics.hpp"

namespace rate::inspect {

struct SummaryMoments {
    // time_s and moment_rate_nm_s are used only when `timed`.
    MomentSeries series;
    bool timed;
    // What the moments rest on, for the total's line: "rigidity 3e+10 Pa,
    // subfault area 4e+06 m2", "fault.toml".
    std::string basis;
    double mean_rake_deg;  // moment-weighted
};

// The moments of `model` on `terms`, `basis` saying where they come from;
// timed when the model's fault holds the sample interval.
SummaryMoments moments_on(const KinematicModel& model, const MomentTerms& terms, std::string basis);
// The moments of a model whose fault holds the rigidity and the subfaults'
// size (require() with `moment`), on the rigidity at each row's depth;
// timed when it holds the sample interval too.
SummaryMoments fault_moments(const KinematicModel& model);

// The summary as cells, each as the text form prints it, to be laid out as
// aligned text or a page's table: the columns' names, a row per window, the
// total row last ("total" in its first cell; "-" where a figure is
// missing), then the lines of the peaks and the totals.
//
//     header  window | peak slip (m) | W | L | mean rake (deg) | sum of slip (m) | ...
//     row     8 | 1.23334 | 11 | 16 | 95.38087 | 77.92190 | 8 | 9.3506e+18 | 6.58 | ...
//     note    peak final slip 4.20040 m at W12 L15, final rake 97.43148 deg
struct SummaryTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> notes;
};

// `total` is total_stats() of `stats`; `final` adds the peak final slip.
SummaryTable summary_table(const std::vector<WindowStats>& stats, const WindowStats& total,
                           const std::optional<SummaryMoments>& moments, const FinalPeak& final);
// The table as the summary command prints it: columns right-aligned.
std::string summary_text(const std::vector<WindowStats>& stats, const WindowStats& total,
                         const std::optional<SummaryMoments>& moments, const FinalPeak& final);
std::string summary_csv(const std::vector<WindowStats>& stats,
                        const std::optional<SummaryMoments>& moments);

}  // namespace rate::inspect
