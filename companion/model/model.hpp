#pragma once
// The model: the tables of every time window exactly as the converter
// computes them, and every quantity of the fault in space and time, one
// function each, so that the summary, the exports and the figures cannot
// disagree. Window n (1 to 47) comes from sample k = n + 1.
//
//     u35, u125 of window n     s35(k) / 2, s125(k) / 2: the table's slip is
//                               the length of (u35, u125)
//     time of window n          n * sample interval (sample 1 is t = 0)
//     final slip, final rake    U35 = sum of u35, U125 = sum of u125;
//                               sqrt(U35^2 + U125^2) and
//                               35 + atan2(U125, U35) in degrees, in (-180, 180]
//     moment-weighted rake      35 + atan2(sum mu A U125, sum mu A U35): the
//                               direction of the summed moment vectors
//     subfault area (m2)        length_km * width_km * 1e6
//     centre depth (km)         top_depth + (w - 1/2) * width * sin(dip)
//     moment of window n        sum of mu(depth) * area * table slip (N m)
//     moment rate               moment of window n / sample interval
//     M0, Mw                    sum over windows; (2/3) (log10 M0 - 9.1)
//     moment of the final slip  sum of mu(depth) * area * final slip
//     rupture onset             when the slip reached so far first passes
//                               10 % of the final slip (below)
//
// Worked example, one subfault slipping in two windows: s35 = (2, 2) and
// s125 = (0, -4) give u35 = (1, 1), u125 = (0, -2), U35 = 2, U125 = -2,
// final slip 2.8284271 (sqrt 8), final rake 35 - 45 = -10; with 3e10 Pa and
// 4e6 m2 the windows' moments are 1.2e17 and 2.683e17 (slip 1 and sqrt 5),
// M0 3.883e17, while the final slip's moment is 3.394e17: the rake turned.

#include <cstdint>
#include <rate/grid.hpp>
#include <vector>

#include "model/depth_profile.hpp"
#include "model/fault_geometry.hpp"

namespace rate::inspect {

// The slip and rake tables of windows 1 to 47, in that order.
std::vector<WindowTables> compute_windows(const Grid& grid);

struct ComponentSlip {
    double u35_m;
    double u125_m;
};
ComponentSlip component_slip(const Grid& grid, std::int32_t window, std::int32_t il,
                             std::int32_t iw) noexcept;

double window_time_s(std::int32_t window, double sample_interval_s) noexcept;

struct FinalSlip {
    double slip_m;
    // The two-argument arctangent, unlike the tables' rake, tells a slip
    // pointing backwards from one pointing forwards.
    double rake_deg;
};
FinalSlip final_slip(const Grid& grid, std::int32_t il, std::int32_t iw) noexcept;
// U35 and U125: each component summed over the windows, signed.
ComponentSlip total_component_slip(const Grid& grid, std::int32_t il, std::int32_t iw) noexcept;

// Rupture onset (s): the time at which a subfault's slip first reaches 10 %
// of its final slip. The slip reached by window n, the length of
// (sum of u35, sum of u125) over windows 1 to n, is reached at the window's
// time n * dt and grows linearly from the window before (nothing at t = 0),
// so the onset falls within the window that crosses the share rather than on
// whole windows: maps of it have smooth contours, not steps of dt. NaN where
// the subfault never slips or a sum is not finite.
//
//     u35 = (0, 1, 4), u125 = 0, dt = 2 s: final slip 5, share 0.5, reached
//     halfway through window 2 (0 -> 1): onset 3 s
inline constexpr double onset_share = 0.1;
double rupture_onset_s(const Grid& grid, std::int32_t il, std::int32_t iw,
                       double sample_interval_s) noexcept;

double subfault_area_m2(double subfault_length_km, double subfault_width_km) noexcept;
double centre_depth_km(const FaultGeometry& geometry, std::int32_t iw) noexcept;

// What the moment needs: one subfault's area and the rigidity of each row,
// the subfaults of a row sharing one depth.
struct MomentTerms {
    double area_m2;
    std::vector<double> rigidity_pa;  // [iw - 1]
};
// NaN for a row below the profile's last layer.
MomentTerms moment_terms(const FaultGeometry& geometry, const DepthProfile& rigidity);
// The one-layer fault of summary's --rigidity and --area.
MomentTerms uniform_moment_terms(double rigidity_pa, double area_m2, std::int32_t rows);

// mu * area * slip: one subfault, or subfaults of one rigidity and their
// summed slip.
double subfault_moment(double rigidity_pa, double area_m2, double slip_m) noexcept;
// Summed layer by layer (the slip of all rows of one rigidity, then times mu
// and area), so that a one-layer fault gives mu * area * (sum of slip).
double window_moment(const WindowTables& tables, const MomentTerms& terms) noexcept;
double final_slip_moment(const Grid& grid, const MomentTerms& terms) noexcept;
// The mean rake of the whole fault, each subfault's slip vector weighted by
// mu * area. Angles are averaged as vectors, so that rakes of 179 and -179
// average to 180, not 0; and since the windows' vectors add up to the final
// slip's, weighting windows or final slips gives the same rake. In
// (-180, 180]; 35 when nothing slips.
double moment_weighted_rake(const Grid& grid, const MomentTerms& terms) noexcept;
double moment_rate(double window_moment_nm, double sample_interval_s) noexcept;
// Moment released up to and including each window.
std::vector<double> cumulative_moment(const std::vector<double>& window_moments);
double total_moment(const std::vector<double>& window_moments) noexcept;
double moment_magnitude(double moment_nm) noexcept;

// The moment quantities of a whole model, computed once.
struct MomentSeries {
    std::vector<double> time_s;  // per window
    std::vector<double> moment_nm;
    std::vector<double> moment_rate_nm_s;
    std::vector<double> cumulative_nm;
    double total_nm;  // M0
    double mw;
    double final_slip_moment_nm;
};
MomentSeries moment_series(const Grid& grid, const std::vector<WindowTables>& windows,
                           const MomentTerms& terms, double sample_interval_s);

struct MomentRatePeak {
    std::int32_t window;  // 0 while no window releases moment
    double rate_nm_s;
    double time_s;
};
// Ties go to the earliest window.
MomentRatePeak peak_moment_rate(const MomentSeries& series) noexcept;

// The direction of a slip of components u35 along rake 35 and u125 along
// rake 125: 35 + atan2(u125, u35) in degrees, brought into (-180, 180].
// Unlike the tables' rake it tells a component pointing backwards:
//
//     u35 u125 -> 80 (the table's 80 too)    -u35 -u125 -> -100 (the table's 80)
double direction_of(double u35, double u125) noexcept;

// Every subfault's final slip and final rake, in a table shaped like a window's.
// Throws std::bad_alloc when it cannot be held.
WindowTables final_slip_table(const Grid& grid);

}  // namespace rate::inspect
