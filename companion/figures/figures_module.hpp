#pragma once
// The pictures as a module of their own (rate-inspect-figures.so): cairo
// and its fonts, a few dozen shared libraries, load only when a picture is
// drawn, not with every command. A command hands the module the model and
// what it asks of the picture; the module lays it out and draws it.
//
// This header names no drawing type, so the commands compile without the
// drawing libraries' headers.

#include <optional>
#include <rate/byte_sink.hpp>

#include "figures/figure_format.hpp"
#include "figures/page_parts.hpp"
#include "figures/picture_style.hpp"
#include "figures/window_selection.hpp"
#include "model/fault_geometry.hpp"
#include "model/kinematic_model.hpp"
#include "model/outcome.hpp"
#include "model/quantities.hpp"
#include "model/subfault_field.hpp"

namespace rate::inspect {

enum class Picture { snapshots, final_slip, moment_rate };

// What a fault description lends a picture, each part absent when the
// description lacks a key it needs.
struct PictureFault {
    std::optional<FaultGeometry> geometry;    // axes in km, depth, strike
    std::optional<SubfaultIndex> hypocentre;  // the star
    std::optional<double> sample_interval_s;  // times of panels, onset contours
    std::optional<MomentTerms> moment;        // with the interval: the moment rate
};

// What the user chose beside the model.
struct PictureChoices {
    std::optional<WindowSelection> windows;  // snapshots' panels
    std::optional<double> window_max_m;      // snapshots' windows' scale top
    std::optional<double> final_max_m;       // the final slip's scale top
};

// compare's pictures of two models (compare_figure.hpp).
enum class ComparePicture { moment_rate, final_slip };

struct FiguresModule {
    // Why the picture cannot be drawn at the size asked (a map whose cells
    // would be too small to print, a PNG too large), before any output is
    // opened; done when it can.
    Outcome (*check)(Picture picture, const KinematicModel& model, const PictureFault& fault,
                     const PictureChoices& choices, const PictureStyle& style, FigureFormat format);
    Outcome (*draw)(Picture picture, const KinematicModel& model, const PictureFault& fault,
                    const PictureChoices& choices, const PictureStyle& style, FigureFormat format,
                    ByteSink& sink);
    // The chosen windows (every one from the first that slips to the last,
    // without a choice) as an animation, a frame a window.
    Outcome (*animate)(const KinematicModel& model, const PictureFault& fault,
                       const PictureChoices& choices, const PictureStyle& style,
                       AnimationFormat format, ByteSink& sink);
    // The chosen windows (as animate's) as a web page's player: SVG layers
    // under one frame.
    Outcome (*player)(const KinematicModel& model, const PictureFault& fault,
                      const PictureChoices& choices, const PictureStyle& style, Player& player);
    // Where the moment-rate picture drawn with the same arguments puts each
    // window.
    CurveMarks (*curve_marks)(const KinematicModel& model, const PictureFault& fault,
                              const PictureStyle& style);
    // compare's two pictures of two models.
    Outcome (*draw_comparison)(ComparePicture picture, const KinematicModel& a,
                               const PictureFault& fault_a, const KinematicModel& b,
                               const PictureFault& fault_b, const PictureStyle& style,
                               FigureFormat format, ByteSink& sink);
    // Frees what the font library holds, so that a leak checker sees none.
    void (*release_font_caches)();
};

inline constexpr const char* figures_module_file = "rate-inspect-figures.so";
inline constexpr const char* figures_module_entry = "rate_inspect_figures";

}  // namespace rate::inspect

extern "C" const rate::inspect::FiguresModule* rate_inspect_figures();
