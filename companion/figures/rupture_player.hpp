#pragma once
// The rupture's player for a web page: the animation's frames (the chosen
// windows, each on one scale for all) as layers under one frame. The frame
// is laid out once, on a map that shows, for the legend, every subfault
// whose slip is not finite in any window; each layer is drawn on that
// layout, so that every layer lies exactly under the frame's axes.

#include "figures/page_parts.hpp"
#include "figures/rupture_animation.hpp"
#include "model/outcome.hpp"

namespace rate::inspect {

Outcome write_rupture_player(const AnimationInput& input, Player& player);

}  // namespace rate::inspect
