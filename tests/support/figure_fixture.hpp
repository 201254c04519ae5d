#pragma once
// Inputs of the pictures: the bundled example's, made by the companion's
// model, and a tiny model set by hand.

#include <rate/grid.hpp>
#include <string>
#include <vector>

#include "figures/final_slip_figure.hpp"
#include "figures/moment_rate_figure.hpp"
#include "figures/snapshots_figure.hpp"
#include "model/quantities.hpp"

namespace rate::testing {

struct ExampleFigures {
    std::vector<inspect::SlipRakeField> windows;
    inspect::SlipRakeField final_slip;
    inspect::SubfaultField onset_s;
    inspect::MomentSeries moment;
    std::vector<double> slip_sum_m;
};

// The fault of the bundled example: 2 km subfaults, strike 312, dip 16, top
// at 2.4 km, one second per sample, hypocentre W14 L11 (where the rupture
// starts), rigidity 3e10 Pa.
inline constexpr inspect::FaultGeometry example_geometry{{22, 43}, 312.0, 16.0, 2.0, 2.0, 2.4};
inline constexpr inspect::SubfaultIndex example_hypocentre{14, 11};
inline constexpr double example_sample_interval_s = 1.0;
inline constexpr double example_rigidity_pa = 3.0e10;

// Printed 17.4 cm wide with 9 pt text, a PNG at 96 dpi: one pixel a layout
// unit, so that tests find what the layout placed at its pixels.
inspect::PrintSize screen_print();

// Windows, final slip and rake, onset, moment rate and slip sums of `grid`.
ExampleFigures figures_of(const Grid& grid);

// The bundled example, read with the converter's reader.
ExampleFigures example_figures(const std::string& path);

// A model small enough to check by eye: 4 rows by 6 columns, 3 windows.
//
//   window 1: W2 L5 slips 2 m, W3 L2 0.5 m        (rake 90: arrows point up)
//   window 2: W1 L1 slips 1 m
//   window 3: nothing slips
//   final:    W2 L5 3 m, W3 L2 1.5 m, W4 L1 NaN, every other subfault 0
//   onset:    column L times 1 s (contours run down dip, one per second)
//   moment rate (with the fault) at t = 1..5 s: 1, 3.6, 2, 0.5, 0 (x 1e18 N m/s);
//   without it, the sums of slip 1, 3.6, 2, 0.5, 0 m in windows 1..5
//
// The snapshots show windows 1 to 3 with the windows' scale capped at 1 m,
// so W2 L5 of window 1 lies above it. With the fault: 2 km by 2 km subfaults,
// strike 30, dip 45, top at 1 km, hypocentre W3 L3, one second per sample.
struct TinyModel {
    inspect::SnapshotsInput snapshots;
    inspect::FinalSlipInput final_slip;
    inspect::MomentRateInput moment_rate;
};

inline constexpr GridShape tiny_shape{4, 6};
inline constexpr inspect::SubfaultIndex tiny_hypocentre{3, 3};

TinyModel tiny_model(bool with_fault);

}  // namespace rate::testing
