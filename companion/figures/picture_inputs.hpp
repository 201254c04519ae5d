#pragma once
// The three pictures' inputs, filled from the model: its windows, final slip
// and rake, rupture onset and moment. What a fault description lends them
// comes as separate parts, each absent when the description lacks a key it
// needs, so that a picture is drawn with whatever parts there are.
//
// Maps are seen from the hanging wall: column L1 at the left, running along
// strike to the right; row W1 (the top edge) at the top, running down dip.
// Rake 0 points along strike (right) and rake 90 up dip (up).

#include <optional>

#include "figures/figures_module.hpp"
#include "figures/final_slip_figure.hpp"
#include "figures/moment_rate_figure.hpp"
#include "figures/rupture_animation.hpp"
#include "figures/snapshots_figure.hpp"
#include "figures/window_selection.hpp"
#include "model/kinematic_model.hpp"
#include "model/quantities.hpp"

namespace rate::inspect {

// One window's slip and the direction of each subfault's slip.
SlipRakeField window_field(const KinematicModel& model, const SlipDirections& directions,
                           std::int32_t window);

// Whether anything slips in each window (or is not finite, which the
// pictures mark): [n - 1] for window n.
std::vector<bool> windows_that_slip(const KinematicModel& model);

// Without a choice of windows: from the first window in which anything
// slips to the last (default_window_selection). Only the windows shown are
// filled; the others stay empty.
SnapshotsInput snapshots_input(const KinematicModel& model, const PictureFault& fault,
                               const PictureChoices& choices, const PictureStyle& style = {});
// The frames of the rupture's animation: the windows chosen, or every one
// from the first that slips to the last, all on one scale.
AnimationInput animation_input(const KinematicModel& model, const PictureFault& fault,
                               const PictureChoices& choices, const PictureStyle& style);
FinalSlipInput final_slip_input(const KinematicModel& model, const PictureFault& fault,
                                std::optional<double> max_m, const PictureStyle& style = {});
// The moment-rate function when the fault lends moment and interval, else the
// sum of slip per window.
MomentRateInput moment_rate_input(const KinematicModel& model, const PictureFault& fault,
                                  const PictureStyle& style = {});

}  // namespace rate::inspect
