#pragma once
// Inputs of the pictures, made the way the companion's model will make them
// from a rate file and a fault description; a stand-in for the model in the
// tests, built from formats.md's definitions.

#include <rate/grid.hpp>
#include <string>
#include <vector>

#include "figure_inputs.hpp"

namespace rate::testing {

struct ExampleFigures {
    std::vector<inspect::SlipRakeMap> windows;
    inspect::SlipRakeMap final_slip;
    inspect::SubfaultValues onset_s;
    inspect::MomentRateSeries moment;
    std::vector<double> slip_sum_m;
};

// The fault of the bundled example: 2 km subfaults, strike 312, dip 16, top
// at 2.4 km, one second per sample, hypocentre W14 L11 (where the rupture
// starts), rigidity 3e10 Pa.
inline constexpr inspect::FaultGeometry example_geometry{312.0, 16.0, 2.0, 2.0, 2.4};
inline constexpr inspect::SubfaultIndex example_hypocentre{14, 11};
inline constexpr double example_sample_interval_s = 1.0;
inline constexpr double example_rigidity_pa = 3.0e10;

// Windows, final slip and rake, onset, moment rate and slip sums of `grid`.
ExampleFigures figures_of(const Grid& grid);

// The bundled example, read with the converter's reader.
ExampleFigures example_figures(const std::string& path);

}  // namespace rate::testing
