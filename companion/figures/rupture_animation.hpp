#pragma once
// The rupture as it runs, for slides: a frame a window, each the map of that
// window's slip on one scale for all of them, its time in the heading, as
// an animated GIF (giflib, 256 colours a frame) or WebP (libwebp, lossless),
// half a second a window and two on the last, looping.

#include <cstddef>
#include <functional>
#include <rate/byte_sink.hpp>

#include "figures/figure_format.hpp"
#include "figures/final_slip_figure.hpp"
#include "model/outcome.hpp"

namespace rate::inspect {

// Frames are made one at a time, so that a long rupture on a fine grid
// never holds every window's map at once.
struct AnimationInput {
    std::size_t count = 0;
    std::function<FinalSlipInput(std::size_t)> frame;  // each of the same print size
};

inline constexpr int frame_ms = 500;
inline constexpr int last_frame_ms = 2000;

Outcome write_rupture_animation(const AnimationInput& input, AnimationFormat format,
                                ByteSink& sink);

}  // namespace rate::inspect
