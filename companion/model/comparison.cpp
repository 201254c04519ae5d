/*
 * Computes the figures that `compare` sets side by side for one model, and how two models' final
 * slips agree. model_figures asks require which parts of the description are present. With the
 * rock it weights by each row's moment per metre of slip, otherwise by slip alone; with a sample
 * interval it adds the moment series, peak rate and duration; with positions it adds a centroid
 * placed on the WGS84 ellipsoid through GeographicLib. share_grid decides whether slip_agreement
 * may pair the two models' subfaults index by index, and centroid_offset solves the inverse
 * geodesic problem between two centroids.
 */
#include "model/comparison.hpp"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Math.hpp>
#include <cmath>

#include "model/fault_quantities.hpp"
#include "model/positions.hpp"
#include "model/window_statistics.hpp"

namespace rate::inspect {

ModelFigures model_figures(const KinematicModel& model) {
    const FaultDescription& d = model.fault;
    const GridShape shape = model.shape();
    ModelFigures f;
    std::optional<MomentTerms> terms;
    // require returns an error only when a need is unmet, so no error means the moment terms can
    // be built.
    if (!require(d, Needs{.moment = true})) terms = moment_terms_of(d);
    f.moment_weighted = terms.has_value();
    const std::optional<double> dt = d.sample_interval_s;
    if (terms) {
        // Without times the interval is NaN; the total moment and Mw are still taken, but the
        // time-based results are kept only when dt exists.
        const MomentSeries s = moment_series(model, *terms, dt.value_or(NAN));
        f.moment_nm = s.total_nm;
        f.mw = s.mw;
        if (dt) {
            f.peak_rate = peak_moment_rate(s);
            f.moments = s;
        }
    }
    f.mean_rake_deg = terms ? moment_weighted_rake(model, *terms) : slip_weighted_rake(model);
    f.peak_final_slip_m = peak_final_slip(model).peak.slip;

    // Each row's weight per metre of slip.
    const auto weight_of_row = [&](std::int32_t iw) {
        // The moment of 1 m of slip on a subfault of row iw, at that row's rigidity. rigidity_pa
        // is indexed by iw - 1, so the terms must hold one value per row.
        return terms ? subfault_moment(terms->rigidity_pa[static_cast<std::size_t>(iw - 1)],
                                       terms->area_m2, 1.0)
                     : 1.0;
    };
    if (dt) {
        std::int32_t first = 0;
        std::int32_t last = 0;
        for (std::int32_t n = 1; n <= model.windows(); ++n) {
            double released = 0.0;
            for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
                for (std::int32_t il = 1; il <= shape.nl; ++il)
                    released += weight_of_row(iw) * window_slip_m(model, n, il, iw);
            }
            // Silent windows between the first and last releasing ones still count: first 3, last
            // 9 and dt 0.5 s give a duration of (9 - 3 + 1) * 0.5 = 3.5 s.
            if (released > 0.0) {
                if (first == 0) first = n;
                last = n;
            }
        }
        if (first != 0) f.duration_s = (last - first + 1) * *dt;
    }
    if (!require(d, Needs{.positions = true})) {
        const std::vector<SubfaultPosition> positions =
            subfault_positions(d.geometry(), d.hypocentre());
        double sum = 0.0;
        double east = 0.0;
        double north = 0.0;
        double depth = 0.0;
        for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
            for (std::int32_t il = 1; il <= shape.nl; ++il) {
                double slip = 0.0;
                for (std::int32_t n = 1; n <= model.windows(); ++n)
                    slip += window_slip_m(model, n, il, iw);
                const double w = weight_of_row(iw) * slip;
                // A NaN or infinite weight is skipped, so it does not spread into every sum.
                if (!std::isfinite(w)) continue;
                const SubfaultPosition& p = positions[model.cell(il, iw)];
                sum += w;
                east += w * p.east_km;
                north += w * p.north_km;
                depth += w * p.depth_km;
            }
        }
        // Without any weighted slip there is no centroid, rather than a division by zero.
        if (sum > 0.0) {
            // Latitude and longitude start at 0 and are filled in by Direct below.
            Centroid c{0.0, 0.0, depth / sum, east / sum, north / sum};
            const HypocentreLocation h = d.hypocentre();
            // Azimuth clockwise from north, from east and north; distance in metres. 3 km east and
            // 4 km north give about 36.87 degrees and 5000 m from the hypocentre.
            GeographicLib::Geodesic::WGS84().Direct(
                h.latitude_deg, h.longitude_deg, GeographicLib::Math::atan2d(c.east_km, c.north_km),
                std::hypot(c.east_km, c.north_km) * 1000.0, c.latitude_deg, c.longitude_deg);
            f.centroid = c;
        }
    }
    return f;
}

bool share_grid(const KinematicModel& a, const KinematicModel& b) noexcept {
    if (!(a.shape() == b.shape())) return false;
    const auto same = [](const std::optional<double>& x, const std::optional<double>& y) {
        // A size that either model lacks counts as agreeing. The tolerance is relative to x: 10 km
        // and 10.000000005 km agree.
        return !x || !y || std::fabs(*x - *y) <= 1e-9 * std::fabs(*x);
    };
    return same(a.fault.subfault_length_km, b.fault.subfault_length_km) &&
           same(a.fault.subfault_width_km, b.fault.subfault_width_km);
}

SlipAgreement slip_agreement(const KinematicModel& a, const KinematicModel& b) {
    // Both fields are walked with fa's indices, so the models must share a grid (share_grid) for
    // fb to hold as many values.
    const SubfaultField fa = final_slip_field(a).slip;
    const SubfaultField fb = final_slip_field(b).slip;
    const auto n = static_cast<double>(fa.values.size());
    double mean_a = 0.0;
    double mean_b = 0.0;
    for (std::size_t i = 0; i < fa.values.size(); ++i) {
        mean_a += fa.values[i];
        mean_b += fb.values[i];
    }
    mean_a /= n;
    mean_b /= n;
    double saa = 0.0;
    double sbb = 0.0;
    double sab = 0.0;
    // Correlation stays NaN unless both slips vary; the maximum difference starts at 0 for fmax.
    SlipAgreement agreement{NAN, 0.0, 0.0};
    double squares = 0.0;
    for (std::size_t i = 0; i < fa.values.size(); ++i) {
        const double da = fa.values[i] - mean_a;
        const double db = fb.values[i] - mean_b;
        saa += da * da;
        sbb += db * db;
        sab += da * db;
        const double diff = fb.values[i] - fa.values[i];
        agreement.max_difference_m = std::fmax(agreement.max_difference_m, std::fabs(diff));
        squares += diff * diff;
    }
    if (saa > 0.0 && sbb > 0.0) agreement.correlation = sab / std::sqrt(saa * sbb);
    agreement.rms_difference_m = std::sqrt(squares / n);
    return agreement;
}

Offset centroid_offset(const Centroid& from, const Centroid& to) {
    double s12 = 0.0;
    double azi1 = 0.0;
    double azi2 = 0.0;
    GeographicLib::Geodesic::WGS84().Inverse(from.latitude_deg, from.longitude_deg, to.latitude_deg,
                                             to.longitude_deg, s12, azi1, azi2);
    // Distance converted from metres to km; the azimuth is the one at `from`, in degrees clockwise
    // from north.
    return {s12 / 1000.0, azi1};
}

}  // namespace rate::inspect
