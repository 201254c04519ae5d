#pragma once
// The three pictures' inputs, filled from the model: its windows, final slip
// and rake, rupture onset and moment. What a fault description lends them
// comes as separate parts, each absent when the description lacks a key it
// needs, so that a picture is drawn with whatever parts there are.

#include <optional>
#include <rate/grid.hpp>
#include <string>
#include <vector>

#include "figures/figure_inputs.hpp"
#include "figures/final_slip_figure.hpp"
#include "figures/moment_rate_figure.hpp"
#include "figures/snapshots_figure.hpp"
#include "figures/window_selection.hpp"
#include "model/model.hpp"

namespace rate::inspect {

struct PictureFault {
    std::optional<FaultGeometry> geometry;    // axes in km, depth, strike
    std::optional<SubfaultIndex> hypocentre;  // the star
    std::optional<double> sample_interval_s;  // times of panels, onset contours
    std::optional<MomentTerms> moment;        // with the interval: the moment rate
};

// `windows` are the model's (compute_windows) of `grid`.
struct ModelView {
    std::string title;  // names the model in the pictures' headings
    const Grid& grid;
    const std::vector<WindowTables>& windows;
};

// Without a choice of windows: from window 1 to the last in which anything
// slips (or is not finite, which the picture marks).
SnapshotsInput snapshots_input(const ModelView& model, const PictureFault& fault,
                               std::optional<WindowSelection> selection,
                               std::optional<double> window_max_m,
                               std::optional<double> final_max_m);
FinalSlipInput final_slip_input(const ModelView& model, const PictureFault& fault,
                                std::optional<double> max_m);
// The moment-rate function when the fault lends moment and interval, else the
// sum of slip per window.
MomentRateInput moment_rate_input(const ModelView& model, const PictureFault& fault);

// Every subfault's final slip and final rake.
SlipRakeMap final_slip_map(const Grid& grid);
// Every subfault's rupture onset (s), NaN where it has none.
SubfaultValues rupture_onset_field(const Grid& grid, double sample_interval_s);

}  // namespace rate::inspect
