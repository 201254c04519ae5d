#pragma once
// The pictures of `compare`: the two models' moment-rate functions overlaid
// on one time axis, and their final slips side by side on one colour scale
// and one frame of kilometres along strike and down dip from each model's
// hypocentre (the star), so that the hypocentres line up; where the two
// share a grid, a third map of B - A on a scale of its own, blue where B
// slipped less, red where more. A model without a fault's geometry is
// drawn in cells of 1 (W and L), its hypocentre W1 L1 where none is known.

#include <optional>
#include <rate/byte_sink.hpp>
#include <string>
#include <vector>

#include "figures/figure_canvas.hpp"
#include "figures/figure_format.hpp"
#include "figures/figure_surface.hpp"
#include "figures/figures_module.hpp"
#include "figures/print_size.hpp"
#include "model/outcome.hpp"
#include "model/quantities.hpp"

namespace rate::inspect {

struct ComparedMap {
    std::string name;
    std::optional<MomentSeries> moment;  // with the rock and the times
    double start_time_s = 0.0;           // where its moment rate starts from nothing
    SubfaultField final_slip;
    double cell_along_km = 1.0;  // a subfault's length and width in the frame
    double cell_down_km = 1.0;
    SubfaultIndex hypocentre;
    bool in_km = false;  // false: cells of W and L
};

struct CompareInput {
    ComparedMap a;
    ComparedMap b;
    std::optional<SubfaultField> difference;  // B - A, on a shared grid
    std::string title;                        // "rateA and model": both stems, or --title's
    PrintSize print;
};

CompareInput compare_input(const KinematicModel& a, const PictureFault& fa, const KinematicModel& b,
                           const PictureFault& fb, const PictureStyle& style);

// `items`, when given, receives what the drawing placed.
Outcome write_compare_moment_rate(const CompareInput& input, FigureFormat format, ByteSink& sink,
                                  std::vector<DrawnItem>* items = nullptr);
Outcome write_compare_maps(const CompareInput& input, FigureFormat format, ByteSink& sink,
                           std::vector<DrawnItem>* items = nullptr);

inline constexpr Rgb curve_a{33, 144, 141};  // the moment-rate picture's teal
inline constexpr Rgb curve_b{217, 95, 2};

}  // namespace rate::inspect
