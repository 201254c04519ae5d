#pragma once
// The map as a module of its own (rate-inspect-map.so): GMT and the
// hundred-odd shared libraries it links load only when `map` runs, not with
// the other pictures. Like figures_module.hpp, this header names no drawing
// or mapping type.

#include <optional>
#include <rate/byte_sink.hpp>

#include "figures/figure_format.hpp"
#include "figures/picture_style.hpp"
#include "model/fault_geometry.hpp"
#include "model/kinematic_model.hpp"
#include "model/outcome.hpp"

namespace rate::inspect {

// What the map needs of a fault description: all of its positions.
struct MapFault {
    FaultGeometry geometry;
    HypocentreLocation hypocentre;
};

struct MapModule {
    // Why the map cannot be drawn (GMT's own words, or a size that cannot
    // be printed), before any output is opened; done when it can.
    Outcome (*check)(const KinematicModel& model, const MapFault& fault,
                     std::optional<double> max_m, const PictureStyle& style, FigureFormat format);
    Outcome (*draw)(const KinematicModel& model, const MapFault& fault, std::optional<double> max_m,
                    const PictureStyle& style, FigureFormat format, ByteSink& sink);
    // Frees what the font library holds, so that a leak checker sees none.
    void (*release_font_caches)();
};

inline constexpr const char* map_module_file = "rate-inspect-map.so";
inline constexpr const char* map_module_entry = "rate_inspect_map";

}  // namespace rate::inspect

extern "C" const rate::inspect::MapModule* rate_inspect_map();
