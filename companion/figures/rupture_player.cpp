/*
 * Builds the web player's SVGs: one frame drawn once, and one map layer for each window, all on
 * the single layout made from frame_input's map so every layer lines up with the frame. Frame and
 * layers share render options that are not opaque, so each SVG is transparent where nothing is
 * drawn.
 */
#include "figures/rupture_player.hpp"

#include <cmath>
#include <rate/byte_sink.hpp>

namespace rate::inspect {

namespace {

// The frame's input: the first frame's, with a map that is zero where every
// window's slip is finite and NaN elsewhere, for the legend's count of what
// is not finite.
FinalSlipInput frame_input(const AnimationInput& input) {
    FinalSlipInput frame = input.frame(0);
    SubfaultField& marks = frame.final_slip.slip;
    for (double& v : marks.values)
        v = std::isfinite(v) ? 0.0 : NAN;
    // A cell becomes NaN if it is not finite in any window; cells are matched by index against
    // window 0's map.
    for (std::size_t i = 1; i < input.windows.size(); ++i) {
        const SubfaultField slip = input.frame(i).final_slip.slip;
        for (std::size_t k = 0; k < slip.values.size(); ++k) {
            if (!std::isfinite(slip.values[k])) marks.values[k] = NAN;
        }
    }
    frame.what = window_slip_what;
    return frame;
}

Outcome svg_of(const Page& page, const std::function<void(Canvas&)>& draw,
               const RenderOptions& options, std::string& svg) {
    StringByteSink sink;
    const RenderResult result = render_figure(FigureFormat::svg, page, draw, sink, options);
    // svg is replaced only on success.
    if (result.outcome.ok()) svg = sink.text();
    return result.outcome;
}

}  // namespace

Outcome write_rupture_player(const AnimationInput& input, Player& player) {
    if (input.windows.empty()) return Outcome::failed("no window to show");
    const FinalSlipInput frame = frame_input(input);
    const FinalSlipLayout layout = final_slip_layout(frame);
    if (layout.refusal) return Outcome::failed(*layout.refusal);
    RenderOptions options = render_options(frame.print, "");
    options.opaque = false;
    Outcome outcome = svg_of(
        layout.page, [&](Canvas& canvas) { draw_final_slip_frame(canvas, frame, layout); }, options,
        player.frame_svg);
    // Layers from an earlier call go; when a window fails, the layers before it and its own
    // unfinished one stay, and that failure is returned.
    player.layers.clear();
    for (std::size_t i = 0; i < input.windows.size() && outcome.ok(); ++i) {
        const FinalSlipInput window = input.frame(i);
        PlayerLayer& layer = player.layers.emplace_back();
        layer.window = input.windows[i];
        layer.label = window.what;
        outcome = svg_of(
            layout.page, [&](Canvas& canvas) { draw_final_slip_map(canvas, window, layout); },
            options, layer.svg);
    }
    return outcome;
}

}  // namespace rate::inspect
