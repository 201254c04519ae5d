#pragma once
// Every quantity of a kinematic model in space and time, one function each,
// so that the summary, the exports and the figures cannot disagree. Window n
// of subfault (il, iw) slips u1 along rake1 and u2 along rake1 + 90:
//
//     slip of window n          sqrt(u1^2 + u2^2): for a rate file, the
//                               tables' slip
//     direction of a slip       rake1 + atan2(u2, u1) in degrees, in
//                               (-180, 180]: where the slip points
//     time of window n          start + n * sample interval
//     final slip, final rake    U1 = sum of u1, U2 = sum of u2;
//                               sqrt(U1^2 + U2^2), direction of (U1, U2)
//     moment-weighted rake      direction of the summed moment vectors
//     subfault area (m2)        length_km * width_km * 1e6
//     centre depth (km)         top_depth + (w - 1/2) * width * sin(dip)
//     moment of window n        sum of mu(depth) * area * slip (N m)
//     moment rate               moment of window n / sample interval
//     M0, Mw                    sum over windows; (2/3) (log10 M0 - 9.1)
//     moment of the final slip  sum of mu(depth) * area * final slip
//     rupture onset             when the slip reached so far first passes
//                               10 % of the final slip (below)
//
// Worked example, one subfault of a rate file (rake1 35) slipping in two
// windows: u1 = (1, 1), u2 = (0, -2) give U1 = 2, U2 = -2, final slip
// 2.8284271 (sqrt 8), final rake 35 - 45 = -10; with 3e10 Pa and 4e6 m2 the
// windows' moments are 1.2e17 and 2.683e17 (slip 1 and sqrt 5), M0 3.883e17,
// while the final slip's moment is 3.394e17: the rake turned.

#include <cstdint>
#include <vector>

#include "model/depth_profile.hpp"
#include "model/fault_geometry.hpp"
#include "model/kinematic_model.hpp"
#include "model/subfault_field.hpp"

namespace rate::inspect {

struct ComponentSlip {
    double u1_m;
    double u2_m;
};
ComponentSlip component_slip(const KinematicModel& model, std::int32_t window, std::int32_t il,
                             std::int32_t iw) noexcept;

// The length of (u1, u2), as the tables' slip: the plain sum of squares.
double window_slip_m(const KinematicModel& model, std::int32_t window, std::int32_t il,
                     std::int32_t iw) noexcept;

// rake1 + atan2(u2, u1) in degrees, brought into (-180, 180]:
//
//     rake1 35: u1 u2 -> 80 (the tables' 80 too)    -u1 -u2 -> -100 (the tables' 80)
double direction_of(double rake1_deg, double u1, double u2) noexcept;

// `u`, components of subfault (il, iw), as components along `frame_deg` and
// 90 degrees on: what adds slips of subfaults whose components point
// differently. Unchanged (to the bit) when they already point that way.
ComponentSlip turned_to(const KinematicModel& model, std::int32_t il, std::int32_t iw,
                        ComponentSlip u, double frame_deg) noexcept;

// start + n * sample interval: the end of window n.
double window_time_s(const KinematicModel& model, std::int32_t window,
                     double sample_interval_s) noexcept;

struct FinalSlip {
    double slip_m;
    double rake_deg;  // the direction of the summed components
};
FinalSlip final_slip(const KinematicModel& model, std::int32_t il, std::int32_t iw) noexcept;
// U1 and U2: each component summed over the windows, signed.
ComponentSlip total_component_slip(const KinematicModel& model, std::int32_t il,
                                   std::int32_t iw) noexcept;

// The windows a subfault slips in: the first and the last with slip in
// either component (a value that is not zero, NaN included), 0 and 0 where
// it never slips. The exports' rupture times start at the first: SRF's
// TINIT, FSP's TRUP.
//
//     u1 = (0, 0, 1, -1, 0), u2 = (0, 2, 0, 0, 0)  -> first 2, last 4
struct SlipSpan {
    std::int32_t first;
    std::int32_t last;
    [[nodiscard]] bool slips() const noexcept { return first != 0; }
};
SlipSpan slip_span(const KinematicModel& model, std::int32_t il, std::int32_t iw) noexcept;

// Every subfault's final slip, and its final rake.
struct SlipRakeField {
    SubfaultField slip;
    SubfaultField rake;
};
SlipRakeField final_slip_field(const KinematicModel& model);

// Rupture onset (s): the time at which a subfault's slip first reaches 10 %
// of its final slip. The slip reached by window n, the length of
// (sum of u1, sum of u2) over windows 1 to n, is reached at the window's
// time and grows linearly from the window before (nothing at the start),
// so the onset falls within the window that crosses the share rather than on
// whole windows: maps of it have smooth contours, not steps of dt. NaN where
// the subfault never slips or a sum is not finite.
//
//     u1 = (0, 1, 4), u2 = 0, dt = 2 s, start 0: final slip 5, share 0.5,
//     reached halfway through window 2 (0 -> 1): onset 3 s
inline constexpr double onset_share = 0.1;
double rupture_onset_s(const KinematicModel& model, std::int32_t il, std::int32_t iw,
                       double sample_interval_s) noexcept;
// Every subfault's, NaN where it has none.
SubfaultField rupture_onset_field(const KinematicModel& model, double sample_interval_s);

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
double window_moment(const KinematicModel& model, std::int32_t window,
                     const MomentTerms& terms) noexcept;
double final_slip_moment(const KinematicModel& model, const MomentTerms& terms) noexcept;
// The mean rake of the whole fault, each subfault's final slip vector
// weighted by mu * area. Angles are averaged as vectors, so that rakes of 179
// and -179 average to 180, not 0; and since the windows' vectors add up to
// the final slip's, weighting windows or final slips gives the same rake. In
// (-180, 180]; rake1 of W1 L1 when nothing slips.
double moment_weighted_rake(const KinematicModel& model, const MomentTerms& terms) noexcept;
// The same with every subfault weighted alike: the mean of a model whose
// rock is not known.
double slip_weighted_rake(const KinematicModel& model) noexcept;

// The rakes the companion shows and exports, all of them directions of a
// slip vector. Where a window of a subfault slips, the direction of that
// slip; where it does not, its rake is no direction of its own, and the
// subfault's final rake stands in; where the subfault never slips, the
// model's mean rake (moment-weighted when the rock is known). Computed once
// per model.
//
//     window 3 slips (0, -1) along rake1 35     -> -55
//     window 4 slips nothing, final rake 80     -> 80
//     a subfault that never slips, mean 91.3    -> 91.3 in every window
class SlipDirections {
public:
    // `terms` weighs the mean rake; without them every subfault weighs alike.
    SlipDirections(const KinematicModel& model, const MomentTerms* terms);

    [[nodiscard]] double window_rake_deg(std::int32_t window, std::int32_t il,
                                         std::int32_t iw) const noexcept;
    [[nodiscard]] double final_rake_deg(std::int32_t il, std::int32_t iw) const noexcept;
    [[nodiscard]] double mean_rake_deg() const noexcept { return mean_rake_deg_; }
    // Final slip and the final rake shown.
    [[nodiscard]] const SlipRakeField& final_field() const noexcept { return final_; }

private:
    const KinematicModel& model_;
    SlipRakeField final_;
    double mean_rake_deg_;
};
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
    double total_nm = 0.0;  // M0
    double mw = 0.0;
    double final_slip_moment_nm = 0.0;
};
MomentSeries moment_series(const KinematicModel& model, const MomentTerms& terms,
                           double sample_interval_s);

struct MomentRatePeak {
    std::int32_t window;  // 0 while no window releases moment
    double rate_nm_s;
    double time_s;
};
// Ties go to the earliest window.
MomentRatePeak peak_moment_rate(const MomentSeries& series) noexcept;

}  // namespace rate::inspect
