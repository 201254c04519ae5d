/*
 * Derives every quantity of a kinematic model from the per-window components u1 (along rake1) and
 * u2 (along rake1 + 90) that component_slip reads. Final slip, directions, slip spans and onset
 * times are built from those per-window reads, and the field builders walk rows W outer and
 * columns L inner. Moments go through layered_moment with MomentTerms built once per geometry;
 * moment_series then derives rates, running sums, M0 and Mw from the per-window moments. Mean
 * rakes add vectors after turned_to puts them in W1 L1's frame. SlipDirections keeps a reference
 * to the model, so the model must outlive it.
 */
#include "model/quantities.hpp"

#include <GeographicLib/Math.hpp>
#include <cmath>
#include <limits>
#include <numbers>

namespace rate::inspect {

ComponentSlip component_slip(const KinematicModel& model, std::int32_t window, std::int32_t il,
                             std::int32_t iw) noexcept {
    return {model.slip1(window, il, iw), model.slip2(window, il, iw)};
}

double window_slip_m(const KinematicModel& model, std::int32_t window, std::int32_t il,
                     std::int32_t iw) noexcept {
    const ComponentSlip u = component_slip(model, window, il, iw);
    return std::sqrt(u.u1_m * u.u1_m + u.u2_m * u.u2_m);
}

double direction_of(double rake1_deg, double u1, double u2) noexcept {
    // The atan2 angle in radians becomes degrees added to rake1: rake1 35 with u1 = 1, u2 = 1
    // gives 35 + 45 = 80.
    double rake = rake1_deg + std::atan2(u2, u1) * 180.0 / std::numbers::pi;
    // NaN or infinity returns as it is; subtracting 360 from an infinity leaves it infinite, so
    // the loops below would never end.
    if (!std::isfinite(rake)) return rake;
    // fmod keeps the sign and leaves a value within (-360, 360), so the loops below run at most a
    // turn or two.
    if (rake > 540.0 || rake < -540.0) rake = std::fmod(rake, 360.0);
    // atan2 gives [-180, 180], so a rake1 within (-180, 180] gives a sum
    // within one turn of the range.
    while (rake > 180.0)
        rake -= 360.0;
    // The bound is inclusive here and exclusive above, so -180 becomes 180 and the result lies in
    // (-180, 180].
    while (rake <= -180.0)
        rake += 360.0;
    return rake;
}

ComponentSlip turned_to(const KinematicModel& model, std::int32_t il, std::int32_t iw,
                        ComponentSlip u, double frame_deg) noexcept {
    const double turn_deg = model.rake1(il, iw) - frame_deg;
    // An exact zero turn returns the components untouched, bit for bit, rather than passing them
    // through cosd and sind.
    if (turn_deg == 0.0) return u;
    // A plane rotation by the turn: with a turn of 90 degrees, (1, 0) becomes (0, 1), since slip
    // along rake1 then points 90 degrees on from the frame.
    const double c = GeographicLib::Math::cosd(turn_deg);
    const double s = GeographicLib::Math::sind(turn_deg);
    return {u.u1_m * c - u.u2_m * s, u.u1_m * s + u.u2_m * c};
}

double window_time_s(const KinematicModel& model, std::int32_t window,
                     double sample_interval_s) noexcept {
    // Window 0 gives the start time itself, which rupture_onset_s uses as the beginning of window
    // 1.
    return model.start_time_s + window * sample_interval_s;
}

SlipSpan slip_span(const KinematicModel& model, std::int32_t il, std::int32_t iw) noexcept {
    SlipSpan span{0, 0};
    for (std::int32_t n = 1; n <= model.windows(); ++n) {
        const ComponentSlip u = component_slip(model, n, il, iw);
        // Only an exact zero in both components is skipped; NaN compares unequal to zero, so it
        // counts as slip.
        if (u.u1_m == 0.0 && u.u2_m == 0.0) continue;
        // first is set by the first slipping window only; last moves on with every slipping
        // window.
        if (span.first == 0) span.first = n;
        span.last = n;
    }
    return span;
}

ComponentSlip total_component_slip(const KinematicModel& model, std::int32_t il,
                                   std::int32_t iw) noexcept {
    ComponentSlip total{0.0, 0.0};
    for (std::int32_t n = 1; n <= model.windows(); ++n) {
        const ComponentSlip u = component_slip(model, n, il, iw);
        total.u1_m += u.u1_m;
        total.u2_m += u.u2_m;
    }
    return total;
}

FinalSlip final_slip(const KinematicModel& model, std::int32_t il, std::int32_t iw) noexcept {
    // The components are summed signed before taking the length, so slips in opposite directions
    // cancel rather than add.
    const ComponentSlip u = total_component_slip(model, il, iw);
    // The plain sum of squares, as the tables' slip: a subfault slipping in
    // one window only gets that window's slip to the last bit.
    return {std::sqrt(u.u1_m * u.u1_m + u.u2_m * u.u2_m),
            direction_of(model.rake1(il, iw), u.u1_m, u.u2_m)};
}

SlipRakeField final_slip_field(const KinematicModel& model) {
    const GridShape shape = model.shape();
    // Both fields start at zero, and the loops below write every cell.
    SlipRakeField field{SubfaultField::zeros(shape), SubfaultField::zeros(shape)};
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        for (std::int32_t il = 1; il <= shape.nl; ++il) {
            const FinalSlip f = final_slip(model, il, iw);
            field.slip.at(il, iw) = f.slip_m;
            field.rake.at(il, iw) = f.rake_deg;
        }
    }
    return field;
}

double rupture_onset_s(const KinematicModel& model, std::int32_t il, std::int32_t iw,
                       double sample_interval_s) noexcept {
    const double none = std::numeric_limits<double>::quiet_NaN();
    const double final = final_slip(model, il, iw).slip_m;
    // The negated comparison also rejects NaN, and the finiteness test rejects an infinite final
    // slip; zero slip gives NaN too.
    if (!(final > 0.0) || !std::isfinite(final)) return none;
    const double share = onset_share * final;
    double u1 = 0.0;
    double u2 = 0.0;
    double before = 0.0;  // the slip reached by the window before
    for (std::int32_t n = 1; n <= model.windows(); ++n) {
        const ComponentSlip u = component_slip(model, n, il, iw);
        u1 += u.u1_m;
        u2 += u.u2_m;
        // The length of the running sums, which can fall as well as rise when later windows point
        // against earlier ones.
        const double reached = std::sqrt(u1 * u1 + u2 * u2);
        // before < share <= reached, so the fraction lies in (0, 1].
        if (reached >= share) {
            // Linear interpolation between the window before and this one: u1 = (2, 2) gives final
            // 4, share 0.4; window 1 goes 0 to 2, so the fraction is 0.2.
            const double fraction = (share - before) / (reached - before);
            // The time of window n - 1 is where window n begins, so the onset lands inside window
            // n.
            return window_time_s(model, n - 1, sample_interval_s) + fraction * sample_interval_s;
        }
        before = reached;
    }
    // Also reached when a running sum is not finite, since no comparison with NaN succeeds.
    return none;  // not reached: the last sum is the final slip
}

SubfaultField rupture_onset_field(const KinematicModel& model, double sample_interval_s) {
    SubfaultField onset = SubfaultField::zeros(model.shape());
    for (std::int32_t iw = 1; iw <= model.shape().nw; ++iw) {
        for (std::int32_t il = 1; il <= model.shape().nl; ++il)
            onset.at(il, iw) = rupture_onset_s(model, il, iw, sample_interval_s);
    }
    return onset;
}

double subfault_area_m2(double subfault_length_km, double subfault_width_km) noexcept {
    // Square kilometres to square metres: 2 km by 2 km gives 4e6 m2.
    return subfault_length_km * subfault_width_km * 1.0e6;
}

// Row centres sit half a width below each row's top: top 0, width 2, dip 30 give 0.5 km for row 1
// and 1.5 km for row 2.
double centre_depth_km(const FaultGeometry& geometry, std::int32_t iw) noexcept {
    // sind is exact at multiples of 90 degrees, so a vertical fault's rows
    // are exactly one width apart.
    return geometry.top_depth_km +
           (iw - 0.5) * geometry.subfault_width_km * GeographicLib::Math::sind(geometry.dip_deg);
}

MomentTerms moment_terms(const FaultGeometry& geometry, const DepthProfile& rigidity) {
    MomentTerms terms{subfault_area_m2(geometry.subfault_length_km, geometry.subfault_width_km),
                      {}};
    terms.rigidity_pa.reserve(static_cast<std::size_t>(geometry.grid.nw));
    for (std::int32_t iw = 1; iw <= geometry.grid.nw; ++iw) {
        // The profile's value at each row's centre depth; a depth it does not cover yields NaN,
        // which then carries into every moment of that row.
        terms.rigidity_pa.push_back(rigidity.at(centre_depth_km(geometry, iw))
                                        .value_or(std::numeric_limits<double>::quiet_NaN()));
    }
    return terms;
}

MomentTerms uniform_moment_terms(double rigidity_pa, double area_m2, std::int32_t rows) {
    // One rigidity copied to each of `rows` rows, so layered_moment sees a single layer.
    return {area_m2, std::vector<double>(static_cast<std::size_t>(rows), rigidity_pa)};
}

double subfault_moment(double rigidity_pa, double area_m2, double slip_m) noexcept {
    return rigidity_pa * area_m2 * slip_m;
}

namespace {

// Rows of one rigidity are neighbours (depth grows with W), so a run of
// equal rigidities is one layer.
template <class SlipAt>
double layered_moment(const MomentTerms& terms, GridShape shape, SlipAt slip_at) noexcept {
    double moment = 0.0;
    double layer_slip = 0.0;
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        const auto row = static_cast<std::size_t>(iw - 1);
        // A rigidity that differs from the row before closes the layer: rigidities (3e10, 3e10,
        // 4e10) give one layer of rows 1 and 2, then row 3. NaN never equals itself, so each NaN
        // row is a layer of its own.
        if (iw > 1 && terms.rigidity_pa[row] != terms.rigidity_pa[row - 1]) {
            moment += subfault_moment(terms.rigidity_pa[row - 1], terms.area_m2, layer_slip);
            layer_slip = 0.0;
        }
        for (std::int32_t il = 1; il <= shape.nl; ++il)
            layer_slip += slip_at(il, iw);
    }
    // With no rows the moment stays zero and the empty rigidity vector is never indexed.
    if (shape.nw > 0) {
        const auto last = static_cast<std::size_t>(shape.nw - 1);
        // The loop closes a layer only when the next row differs, so the last layer is closed
        // here.
        moment += subfault_moment(terms.rigidity_pa[last], terms.area_m2, layer_slip);
    }
    return moment;
}

}  // namespace

double window_moment(const KinematicModel& model, std::int32_t window,
                     const MomentTerms& terms) noexcept {
    // The lengths of each window's slip are summed, not the vectors, so slip turning between
    // windows still adds moment.
    return layered_moment(terms, model.shape(), [&](std::int32_t il, std::int32_t iw) {
        return window_slip_m(model, window, il, iw);
    });
}

double final_slip_moment(const KinematicModel& model, const MomentTerms& terms) noexcept {
    return layered_moment(terms, model.shape(), [&](std::int32_t il, std::int32_t iw) {
        // The length of each subfault's summed vector; it falls below the windows' total where the
        // rake turned.
        return final_slip(model, il, iw).slip_m;
    });
}

namespace {

// The direction of the final slip vectors summed, each times its row's
// weight, in the components' frame of W1 L1.
template <class WeightOfRow>
double weighted_rake(const KinematicModel& model, WeightOfRow weight_of_row) noexcept {
    const GridShape shape = model.shape();
    // Every subfault's slip is turned into W1 L1's frame, so the model needs at least one
    // subfault.
    const double frame_deg = model.rake1(1, 1);
    double m1 = 0.0;
    double m2 = 0.0;
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        const double weight = weight_of_row(iw);
        for (std::int32_t il = 1; il <= shape.nl; ++il) {
            const ComponentSlip u =
                turned_to(model, il, iw, total_component_slip(model, il, iw), frame_deg);
            // A value that is not finite has no direction to lend the mean.
            if (!std::isfinite(u.u1_m) || !std::isfinite(u.u2_m)) continue;
            m1 += weight * u.u1_m;
            m2 += weight * u.u2_m;
        }
    }
    // When nothing adds up, atan2(0, 0) is 0 and the result is the frame's rake, rake1 of W1 L1.
    return direction_of(frame_deg, m1, m2);
}

}  // namespace

double moment_weighted_rake(const KinematicModel& model, const MomentTerms& terms) noexcept {
    return weighted_rake(model, [&](std::int32_t iw) {
        // A slip of 1 turns subfault_moment into the weight mu * area of the row.
        return subfault_moment(terms.rigidity_pa[static_cast<std::size_t>(iw - 1)], terms.area_m2,
                               1.0);
    });
}

double slip_weighted_rake(const KinematicModel& model) noexcept {
    return weighted_rake(model, [](std::int32_t) { return 1.0; });
}

// Members initialise in declaration order, so final_ and mean_rake_deg_ are both ready before the
// body runs.
SlipDirections::SlipDirections(const KinematicModel& model, const MomentTerms* terms)
    : model_(model),
      final_(final_slip_field(model)),
      mean_rake_deg_(terms != nullptr ? moment_weighted_rake(model, *terms)
                                      : slip_weighted_rake(model)) {
    for (std::int32_t iw = 1; iw <= model.shape().nw; ++iw) {
        for (std::int32_t il = 1; il <= model.shape().nl; ++il) {
            const ComponentSlip total = total_component_slip(model, il, iw);
            // A subfault that never slips has no direction of its own; direction_of would give its
            // rake1, so the model's mean replaces it.
            if (total.u1_m == 0.0 && total.u2_m == 0.0) final_.rake.at(il, iw) = mean_rake_deg_;
        }
    }
}

double SlipDirections::window_rake_deg(std::int32_t window, std::int32_t il,
                                       std::int32_t iw) const noexcept {
    const ComponentSlip u = component_slip(model_, window, il, iw);
    // A window without slip takes the final rake, which itself may already be the model's mean.
    if (u.u1_m == 0.0 && u.u2_m == 0.0) return final_rake_deg(il, iw);
    return direction_of(model_.rake1(il, iw), u.u1_m, u.u2_m);
}

double SlipDirections::final_rake_deg(std::int32_t il, std::int32_t iw) const noexcept {
    return final_.rake.at(il, iw);
}

double moment_rate(double window_moment_nm, double sample_interval_s) noexcept {
    // A zero interval gives infinity, or NaN for a zero moment, by floating-point division.
    return window_moment_nm / sample_interval_s;
}

std::vector<double> cumulative_moment(const std::vector<double>& window_moments) {
    std::vector<double> cumulative;
    cumulative.reserve(window_moments.size());
    double sum = 0.0;
    for (double m : window_moments) {
        sum += m;
        cumulative.push_back(sum);
    }
    return cumulative;
}

double total_moment(const std::vector<double>& window_moments) noexcept {
    double sum = 0.0;
    for (double m : window_moments)
        sum += m;
    return sum;
}

double moment_magnitude(double moment_nm) noexcept {
    // log10 of zero is minus infinity, so a model releasing no moment has Mw minus infinity; M0
    // 3.883e17 gives (2/3)(17.5892 - 9.1) = 5.6595.
    return 2.0 / 3.0 * (std::log10(moment_nm) - 9.1);
}

MomentSeries moment_series(const KinematicModel& model, const MomentTerms& terms,
                           double sample_interval_s) {
    MomentSeries s;
    const auto count = static_cast<std::size_t>(model.windows());
    s.time_s.reserve(count);
    s.moment_nm.reserve(count);
    s.moment_rate_nm_s.reserve(count);
    for (std::int32_t n = 1; n <= model.windows(); ++n) {
        const double moment = window_moment(model, n, terms);
        // The time stamp is the end of window n.
        s.time_s.push_back(window_time_s(model, n, sample_interval_s));
        s.moment_nm.push_back(moment);
        s.moment_rate_nm_s.push_back(moment_rate(moment, sample_interval_s));
    }
    // The running sums, M0 and Mw all derive from the per-window moments gathered in the loop.
    s.cumulative_nm = cumulative_moment(s.moment_nm);
    s.total_nm = total_moment(s.moment_nm);
    s.mw = moment_magnitude(s.total_nm);
    // Computed apart from the windows, since it can differ from M0 where the rake turned.
    s.final_slip_moment_nm = final_slip_moment(model, terms);
    return s;
}

MomentRatePeak peak_moment_rate(const MomentSeries& series) noexcept {
    // Starting at a rate of zero lets only positive rates become the peak; window stays 0
    // otherwise.
    MomentRatePeak peak{0, 0.0, 0.0};
    for (std::size_t n = 0; n < series.moment_rate_nm_s.size(); ++n) {
        // NaN never compares greater, so it is never the peak.
        if (series.moment_rate_nm_s[n] > peak.rate_nm_s) {
            // The index is 0-based, so n + 1 is the window number.
            peak = {static_cast<std::int32_t>(n + 1), series.moment_rate_nm_s[n], series.time_s[n]};
        }
    }
    return peak;
}

}  // namespace rate::inspect
