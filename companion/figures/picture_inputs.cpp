#include "figures/picture_inputs.hpp"

#include "model/window_statistics.hpp"

namespace rate::inspect {

SlipRakeField window_field(const KinematicModel& model, const SlipDirections& directions,
                           std::int32_t window) {
    const GridShape shape = model.shape();
    SlipRakeField field{SubfaultField::zeros(shape), SubfaultField::zeros(shape)};
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        for (std::int32_t il = 1; il <= shape.nl; ++il) {
            field.slip.at(il, iw) = window_slip_m(model, window, il, iw);
            field.rake.at(il, iw) = directions.window_rake_deg(window, il, iw);
        }
    }
    return field;
}

SnapshotsInput snapshots_input(const KinematicModel& model, const PictureFault& fault,
                               std::optional<WindowSelection> selection,
                               std::optional<double> window_max_m,
                               std::optional<double> final_max_m) {
    SnapshotsInput input;
    input.title = model.name;
    const SlipDirections directions(model, fault.moment ? &*fault.moment : nullptr);
    std::vector<bool> slips;
    for (std::int32_t n = 1; n <= model.windows(); ++n) {
        input.windows.push_back(window_field(model, directions, n));
        bool any = false;
        // NaN too: a value that is not finite is shown, never left out.
        for (double v : input.windows.back().slip.values)
            any = any || v != 0.0;
        slips.push_back(any);
    }
    input.final_slip = directions.final_field();
    input.selection = selection ? *selection : default_window_selection(slips);
    input.geometry = fault.geometry;
    input.hypocentre = fault.hypocentre;
    input.sample_interval_s = fault.sample_interval_s;
    input.window_max_m = window_max_m;
    input.final_max_m = final_max_m;
    return input;
}

FinalSlipInput final_slip_input(const KinematicModel& model, const PictureFault& fault,
                                std::optional<double> max_m) {
    FinalSlipInput input;
    input.title = model.name;
    input.final_slip = SlipDirections(model, fault.moment ? &*fault.moment : nullptr).final_field();
    if (fault.sample_interval_s)
        input.onset_s = rupture_onset_field(model, *fault.sample_interval_s);
    input.geometry = fault.geometry;
    input.hypocentre = fault.hypocentre;
    input.max_m = max_m;
    return input;
}

MomentRateInput moment_rate_input(const KinematicModel& model, const PictureFault& fault) {
    MomentRateInput input;
    input.title = model.name;
    if (fault.moment && fault.sample_interval_s) {
        input.moment = moment_series(model, *fault.moment, *fault.sample_interval_s);
        return input;
    }
    for (const WindowStats& s : window_stats(model))
        input.slip_sum_m.push_back(s.slip_sum);
    return input;
}

}  // namespace rate::inspect
