#pragma once
// A map of slip: cells coloured on one viridis scale, rake arrows whose
// length scales with slip, and the hypocentre's star.
//
// The scale runs from 0 to `top`. Values above it are drawn in the top
// colour and counted; values that are not finite (NaN, +-inf) are drawn as
// grey crossed cells and counted, never taken for zero or for the top.

#include <optional>
#include <span>

#include "figures/figure_canvas.hpp"
#include "figures/map_frame.hpp"
#include "model/quantities.hpp"

namespace rate::inspect {

struct ColourScale {
    double top = 1.0;     // slip (m) of the top colour
    bool fixed = false;   // top given by the user
    bool empty = true;    // nothing to show: no positive value and no fixed top
    long long above = 0;  // finite values above a fixed top
    long long not_finite = 0;
};

// The scale of the maps drawn with it: `max` when given (positive and
// finite; the command line refuses any other), else the largest finite value.
ColourScale colour_scale(std::span<const SubfaultField* const> maps, std::optional<double> max);

// Share of the scale's top below which a map gets no arrow.
inline constexpr double arrow_share = 0.1;

struct ArrowScale {
    double top;         // slip (m) drawn at full length, and beyond
    double max_length;  // units
    int block;          // subfaults per side averaged into one arrow
};

// No arrow is longer, however large the cells.
inline constexpr double longest_arrow = 48.0;

// Arrows every `block` subfaults, at least `spacing` units apart as
// printed, no longer than a block leaves room for.
ArrowScale arrow_scale_for(const MapFrame& frame, double top, double spacing);

// The length (units) of an arrow for `slip` (m).
double arrow_length(const ArrowScale& scale, double slip) noexcept;

// The cells, grey where a value is not finite (crossed where cells are
// large enough to show it).

void draw_slip_cells(Canvas& canvas, const MapFrame& frame, const SubfaultField& slip, double top);
void draw_rake_arrows(Canvas& canvas, const MapFrame& frame, const SlipRakeField& map,
                      const ArrowScale& scale);
// The star over the hypocentre's cell, `radius` or larger (star_radius_for).
void draw_hypocentre(Canvas& canvas, const MapFrame& frame, SubfaultIndex hypocentre,
                     double radius);

// From colour level 150 on, viridis is light enough for black arrows.
inline constexpr int dark_arrow_level = 150;

}  // namespace rate::inspect
