/*
 * Builds each picture's input from a kinematic model and whatever parts the fault description
 * lends (moment, sample interval, geometry, hypocentre). windows_that_slip supplies the default
 * window range for the snapshots and the animation. window_field turns one window into slip and
 * rake grids through a SlipDirections, which is built with the fault's moment when there is one
 * and with a null pointer otherwise. The animation builds no frames up front: it returns a closure
 * that makes one frame per index, and every frame shares one SlipDirections and one slip scale.
 */
#include "figures/picture_inputs.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "figures/figure_legend.hpp"
#include "model/text_format.hpp"
#include "model/window_statistics.hpp"

namespace rate::inspect {

// Starts from zeros of the model's shape and sets every cell (il along strike, iw down dip) to the
// window's slip and to the rake that directions give it.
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

std::vector<bool> windows_that_slip(const KinematicModel& model) {
    const GridShape shape = model.shape();
    std::vector<bool> slips;
    // Holds one entry per window, so its size is model.windows(); each scan stops at the first
    // nonzero value it finds.
    for (std::int32_t n = 1; n <= model.windows(); ++n) {
        bool any = false;
        // NaN too: a value that is not finite is shown, never left out.
        for (std::int32_t iw = 1; iw <= shape.nw && !any; ++iw) {
            for (std::int32_t il = 1; il <= shape.nl && !any; ++il)
                any = window_slip_m(model, n, il, iw) != 0.0;
        }
        slips.push_back(any);
    }
    return slips;
}

SnapshotsInput snapshots_input(const KinematicModel& model, const PictureFault& fault,
                               const PictureChoices& choices, const PictureStyle& style) {
    SnapshotsInput input;
    input.title = title_of(style, model.name);
    input.print = print_size(style);
    // Without a moment in the fault description, the directions get a null pointer rather than a
    // moment.
    const SlipDirections directions(model, fault.moment ? &*fault.moment : nullptr);
    input.selection =
        choices.windows ? *choices.windows : default_window_selection(windows_that_slip(model));
    // Sized for every window so that index n - 1 is always valid; windows outside the selection
    // stay default-constructed.
    input.windows.resize(static_cast<std::size_t>(model.windows()));
    for (std::int32_t n : selected_windows(input.selection)) {
        // A chosen selection may name windows the model lacks; those are skipped instead of
        // indexing past the end.
        if (n >= 1 && n <= model.windows())
            input.windows[static_cast<std::size_t>(n - 1)] = window_field(model, directions, n);
    }
    input.final_slip = directions.final_field();
    input.geometry = fault.geometry;
    input.hypocentre = fault.hypocentre;
    input.sample_interval_s = fault.sample_interval_s;
    input.window_max_m = choices.window_max_m;
    input.final_max_m = choices.final_max_m;
    return input;
}

AnimationInput animation_input(const KinematicModel& model, const PictureFault& fault,
                               const PictureChoices& choices, const PictureStyle& style) {
    WindowSelection selection;
    if (choices.windows) {
        selection = *choices.windows;
    } else {
        const std::vector<bool> slips = windows_that_slip(model);
        // Searches from each end: slips {false, true, true, false} gives first = window 2 and,
        // since rend - last = 4 - 1, last = window 3; if no window slips, both become window 1.
        const auto first = std::find(slips.begin(), slips.end(), true);
        const auto last = std::find(slips.rbegin(), slips.rend(), true);
        selection.first =
            first == slips.end() ? 1 : static_cast<std::int32_t>(first - slips.begin()) + 1;
        selection.last = last == slips.rend() ? 1 : static_cast<std::int32_t>(slips.rend() - last);
    }
    const std::vector<std::int32_t> windows = selected_windows(selection);
    const auto directions =
        std::make_shared<SlipDirections>(model, fault.moment ? &*fault.moment : nullptr);
    // One scale for every frame: the largest finite slip of the windows shown.
    double top = 0.0;
    for (std::int32_t n : windows) {
        for (std::int32_t iw = 1; iw <= model.shape().nw; ++iw) {
            for (std::int32_t il = 1; il <= model.shape().nl; ++il) {
                const double v = window_slip_m(model, n, il, iw);
                if (std::isfinite(v)) top = std::max(top, v);
            }
        }
    }
    // A chosen maximum wins; otherwise the largest finite slip is used, and when nothing positive
    // slips max_m stays empty.
    std::optional<double> max_m = choices.window_max_m;
    if (!max_m && top > 0.0) max_m = top;
    const std::string caption = format(
        "Slip in each window from %d to %d in turn, on one scale; arrows show the rake, their "
        "length the slip.",
        selection.first, selection.last);
    AnimationInput input;
    input.windows = windows;
    // The model is captured by reference, so it must outlive the returned input; the rest is
    // copied, and the shared pointer keeps one SlipDirections alive for every frame. The argument
    // i indexes windows, not a window number.
    input.frame = [&model, fault, style, windows, directions, max_m, caption](std::size_t i) {
        const std::int32_t n = windows[i];
        FinalSlipInput frame;
        frame.title = title_of(style, model.name);
        frame.print = print_size(style);
        frame.final_slip = window_field(model, *directions, n);
        frame.geometry = fault.geometry;
        frame.hypocentre = fault.hypocentre;
        frame.max_m = max_m;
        frame.what = "window " + std::to_string(n);
        // The time is added only when the fault gives a sample interval, because window_time_s
        // needs one.
        if (fault.sample_interval_s)
            frame.what +=
                ", t = " + seconds_text(window_time_s(model, n, *fault.sample_interval_s)) + " s";
        frame.caption = caption;
        frame.key_what = window_slip_what;
        return frame;
    };
    return input;
}

FinalSlipInput final_slip_input(const KinematicModel& model, const PictureFault& fault,
                                std::optional<double> max_m, const PictureStyle& style) {
    FinalSlipInput input;
    input.title = title_of(style, model.name);
    input.print = print_size(style);
    input.final_slip = SlipDirections(model, fault.moment ? &*fault.moment : nullptr).final_field();
    // Onset times also need the interval; without one onset_s is left unset.
    if (fault.sample_interval_s)
        input.onset_s = rupture_onset_field(model, *fault.sample_interval_s);
    input.geometry = fault.geometry;
    input.hypocentre = fault.hypocentre;
    input.max_m = max_m;
    return input;
}

MomentRateInput moment_rate_input(const KinematicModel& model, const PictureFault& fault,
                                  const PictureStyle& style) {
    MomentRateInput input;
    input.title = title_of(style, model.name);
    input.print = print_size(style);
    input.start_time_s = model.start_time_s;
    // The moment series needs both parts; the early return leaves slip_sum_m empty, so only one of
    // moment and slip_sum_m is ever filled.
    if (fault.moment && fault.sample_interval_s) {
        input.moment = moment_series(model, *fault.moment, *fault.sample_interval_s);
        return input;
    }
    for (const WindowStats& s : window_stats(model))
        input.slip_sum_m.push_back(s.slip_sum);
    return input;
}

}  // namespace rate::inspect
