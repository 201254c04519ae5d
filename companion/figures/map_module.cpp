/*
 * Builds a fault-map input from a model and its fault positions, and offers a check that lays the
 * map out without drawing, a draw that writes it, and a release of font caches, gathered in one
 * constexpr table. rate_inspect_map is the extern "C" entry that returns that table's address.
 * Check and draw both build their input through map_input, so a map that passes check is laid out
 * the same way when drawn.
 */
#include "figures/map_module.hpp"

#include "figures/fault_map_figure.hpp"
#include "figures/figure_surface.hpp"
#include "model/quantities.hpp"

namespace rate::inspect {

namespace {

FaultMapInput map_input(const KinematicModel& model, const MapFault& fault,
                        std::optional<double> max_m, const PictureStyle& style) {
    return {title_of(style, model.name),
            final_slip_field(model).slip,
            fault.geometry,
            fault.hypocentre,
            max_m,
            print_size(style)};
}

Outcome check(const KinematicModel& model, const MapFault& fault, std::optional<double> max_m,
              const PictureStyle& style, FigureFormat format) {
    const FaultMapInput input = map_input(model, fault, max_m, style);
    const FaultMapLayout layout = fault_map_layout(input);
    return layout_outcome(layout.refusal, layout.page, input.print, format);
}

Outcome draw(const KinematicModel& model, const MapFault& fault, std::optional<double> max_m,
             const PictureStyle& style, FigureFormat format, ByteSink& sink) {
    return write_fault_map_figure(map_input(model, fault, max_m, style), format, sink);
}

void release() {
    release_font_caches();
}

constexpr MapModule module{check, draw, release};

}  // namespace

}  // namespace rate::inspect

const rate::inspect::MapModule* rate_inspect_map() {
    return &rate::inspect::module;
}
