#include "figures/picture_inputs.hpp"

#include <cmath>

#include "model/window_stats.hpp"

namespace rate::inspect {

SlipRakeMap final_slip_map(const Grid& grid) {
    return slip_rake_map(final_slip_table(grid));
}

SubfaultValues rupture_onset_field(const Grid& grid, double sample_interval_s) {
    const GridShape shape = grid.shape();
    SubfaultValues onset = SubfaultValues::zeros(shape);
    std::size_t i = 0;
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        for (std::int32_t il = 1; il <= shape.nl; ++il, ++i)
            onset.values[i] = rupture_onset_s(grid, il, iw, sample_interval_s);
    }
    return onset;
}

SnapshotsInput snapshots_input(const ModelView& model, const PictureFault& fault,
                               std::optional<WindowSelection> selection,
                               std::optional<double> window_max_m,
                               std::optional<double> final_max_m) {
    SnapshotsInput input;
    input.title = model.title;
    std::vector<bool> slips;
    for (const WindowTables& tables : model.windows) {
        input.windows.push_back(slip_rake_map(tables));
        bool any = false;
        // NaN too: a value that is not finite is shown, never left out.
        for (double v : input.windows.back().slip.values)
            any = any || v != 0.0;
        slips.push_back(any);
    }
    input.final_slip = final_slip_map(model.grid);
    input.selection = selection ? *selection : default_window_selection(slips);
    input.geometry = fault.geometry;
    input.hypocentre = fault.hypocentre;
    input.sample_interval_s = fault.sample_interval_s;
    input.window_max_m = window_max_m;
    input.final_max_m = final_max_m;
    return input;
}

FinalSlipInput final_slip_input(const ModelView& model, const PictureFault& fault,
                                std::optional<double> max_m) {
    FinalSlipInput input;
    input.title = model.title;
    input.final_slip = final_slip_map(model.grid);
    if (fault.sample_interval_s)
        input.onset_s = rupture_onset_field(model.grid, *fault.sample_interval_s);
    input.geometry = fault.geometry;
    input.hypocentre = fault.hypocentre;
    input.max_m = max_m;
    return input;
}

MomentRateInput moment_rate_input(const ModelView& model, const PictureFault& fault) {
    MomentRateInput input;
    input.title = model.title;
    if (fault.moment && fault.sample_interval_s) {
        const MomentSeries series =
            moment_series(model.grid, model.windows, *fault.moment, *fault.sample_interval_s);
        input.moment =
            MomentRateSeries{series.time_s, series.moment_rate_nm_s, series.total_nm, series.mw};
        return input;
    }
    for (const WindowStats& s : window_stats(model.windows))
        input.slip_sum_m.push_back(s.slip_sum);
    return input;
}

}  // namespace rate::inspect
