#pragma once
// What `compare` sets side by side: one model's figures, each computed from
// the model alone (quantities.hpp), and, where two models share a grid,
// how their final slips agree.
//
//     centroid            the subfaults' centres weighted by their moment,
//                         mu * area * the sum of their windows' slips (by
//                         slip alone where the rock is not known): latitude,
//                         longitude, depth, and east and north of the
//                         hypocentre; the latitude and longitude lie that far
//                         from the hypocentre along the geodesic
//     duration            from the start of the first window that releases
//                         moment (slips, without rock) to the end of the last
//     mean rake           moment-weighted where the rock is known, else
//                         slip-weighted
//     peak slip           the peak final slip
//
// A figure the model cannot give (no rock, no times, no position) is absent.

#include <optional>

#include "model/kinematic_model.hpp"
#include "model/quantities.hpp"

namespace rate::inspect {

struct Centroid {
    double latitude_deg;
    double longitude_deg;
    double depth_km;
    double east_km;  // of the hypocentre
    double north_km;
};

struct ModelFigures {
    std::optional<double> moment_nm;  // M0
    std::optional<double> mw;
    std::optional<MomentRatePeak> peak_rate;  // with times
    std::optional<double> duration_s;
    std::optional<Centroid> centroid;
    bool moment_weighted = false;  // the centroid and the mean rake
    double mean_rake_deg = 0.0;
    double peak_final_slip_m = 0.0;
    // With the rock and the times: the moment-rate function.
    std::optional<MomentSeries> moments;
};

ModelFigures model_figures(const KinematicModel& model);

// The final slips of two models on the same grid: the same rows and
// columns, and the same subfault sizes where both know them.
bool share_grid(const KinematicModel& a, const KinematicModel& b) noexcept;

struct SlipAgreement {
    double correlation;       // Pearson's, NaN where either slip does not vary
    double max_difference_m;  // of |B - A|
    double rms_difference_m;
};
// `a` and `b` share a grid.
SlipAgreement slip_agreement(const KinematicModel& a, const KinematicModel& b);

// Geodesic distance (km) and azimuth (deg) from one centroid to another.
struct Offset {
    double distance_km;
    double azimuth_deg;
};
Offset centroid_offset(const Centroid& from, const Centroid& to);

}  // namespace rate::inspect
