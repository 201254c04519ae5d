/*
 * Computes every per-window and whole-fault quantity from the converter's grid. compute_windows
 * builds each window's tables, component_slip halves a sample's two components, and final slip,
 * final rake and rupture onset come from summing those components over the windows. Moment
 * quantities go through MomentTerms, one area and one rigidity per row, built first by
 * moment_terms or uniform_moment_terms. moment_series then sums each window layer by layer and
 * derives the rate, cumulative moment, M0 and Mw from the same per-window values.
 */
#include "model/model.hpp"

#include <GeographicLib/Math.hpp>
#include <cmath>
#include <limits>
#include <new>
#include <numbers>
#include <optional>
#include <rate/slip_rake.hpp>
#include <utility>

namespace rate::inspect {

namespace {

// Tables of their own, or std::bad_alloc, as a container would throw.
WindowTables owned_tables(GridShape shape) {
    // An empty optional means allocation failed; it is turned into std::bad_alloc, as a
    // container's failure would be.
    std::optional<WindowTables> tables = WindowTables::allocate(shape);
    if (!tables) throw std::bad_alloc();
    return std::move(*tables);
}

}  // namespace

std::vector<WindowTables> compute_windows(const Grid& grid) {
    const double pi = compute_pi();
    std::vector<WindowTables> windows;
    windows.reserve(window_count);
    // k runs from sample 2 to window_count + 1, so windows[0] holds window 1; the push_back comes
    // first so that compute_slip_rake fills tables already in the vector.
    for (std::int32_t k = 2; k <= window_count + 1; ++k) {
        windows.push_back(owned_tables(grid.shape()));
        compute_slip_rake(grid, k, pi, windows.back());
    }
    return windows;
}

ComponentSlip component_slip(const Grid& grid, std::int32_t window, std::int32_t il,
                             std::int32_t iw) noexcept {
    // Each component is halved so that the length of (u35, u125) equals the table's slip: s35 = 2
    // and s125 = -4 give (1, -2).
    const std::int32_t k = window + 1;
    return {grid.slp35(k, il, iw) / 2.0, grid.slp125(k, il, iw) / 2.0};
}

double window_time_s(std::int32_t window, double sample_interval_s) noexcept {
    // The window is stamped at its end: window 3 with dt = 0.5 s is at 1.5 s, and window 0 is t =
    // 0.
    return window * sample_interval_s;
}

ComponentSlip total_component_slip(const Grid& grid, std::int32_t il, std::int32_t iw) noexcept {
    ComponentSlip total{0.0, 0.0};
    // Components are summed signed, so opposite slips in two windows cancel before the length is
    // taken.
    for (std::int32_t n = 1; n <= window_count; ++n) {
        const ComponentSlip u = component_slip(grid, n, il, iw);
        total.u35_m += u.u35_m;
        total.u125_m += u.u125_m;
    }
    return total;
}

FinalSlip final_slip(const Grid& grid, std::int32_t il, std::int32_t iw) noexcept {
    const ComponentSlip u = total_component_slip(grid, il, iw);
    // The plain sum of squares, as the tables' slip: a subfault slipping in
    // one window only gets that window's slip to the last bit.
    return {std::sqrt(u.u35_m * u.u35_m + u.u125_m * u.u125_m), direction_of(u.u35_m, u.u125_m)};
}

double rupture_onset_s(const Grid& grid, std::int32_t il, std::int32_t iw,
                       double sample_interval_s) noexcept {
    const double none = std::numeric_limits<double>::quiet_NaN();
    const double final = final_slip(grid, il, iw).slip_m;
    // The negated comparison also sends a NaN final slip to NaN; a zero final slip has no share to
    // reach.
    if (!(final > 0.0) || !std::isfinite(final)) return none;
    const double share = onset_share * final;
    double u35 = 0.0;
    double u125 = 0.0;
    double before = 0.0;  // the slip reached by the window before
    for (std::int32_t n = 1; n <= window_count; ++n) {
        const ComponentSlip u = component_slip(grid, n, il, iw);
        u35 += u.u35_m;
        u125 += u.u125_m;
        const double reached = std::sqrt(u35 * u35 + u125 * u125);
        // before < share <= reached, so the fraction lies in (0, 1].
        if (reached >= share) {
            // With u35 = (2, 2), u125 = 0 and dt = 1 s: the final slip is 4 and the share 0.4,
            // window 1 reaches 2 from 0, the fraction is 0.2, and the onset is 0 + 0.2 = 0.2 s.
            const double fraction = (share - before) / (reached - before);
            return window_time_s(n - 1, sample_interval_s) + fraction * sample_interval_s;
        }
        before = reached;
    }
    return none;  // not reached: the last sum is the final slip
}

double subfault_area_m2(double subfault_length_km, double subfault_width_km) noexcept {
    // 1 km² is 1e6 m², so a 2 km by 3 km subfault is 6e6 m².
    return subfault_length_km * subfault_width_km * 1.0e6;
}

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
        // Each row is looked up at its own centre depth; a lookup with no value gives NaN, which
        // then carries into that row's moments.
        terms.rigidity_pa.push_back(rigidity.at(centre_depth_km(geometry, iw))
                                        .value_or(std::numeric_limits<double>::quiet_NaN()));
    }
    return terms;
}

MomentTerms uniform_moment_terms(double rigidity_pa, double area_m2, std::int32_t rows) {
    // Every row gets the same rigidity, so layered_moment sums the whole fault as one layer.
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
        // A change of rigidity closes the layer above with its own rigidity: rows of 3e10, 3e10
        // and 4e10 Pa with row slips of 1, 2 and 3 m give area * (3e10 * 3 + 4e10 * 3).
        if (iw > 1 && terms.rigidity_pa[row] != terms.rigidity_pa[row - 1]) {
            moment += subfault_moment(terms.rigidity_pa[row - 1], terms.area_m2, layer_slip);
            layer_slip = 0.0;
        }
        for (std::int32_t il = 1; il <= shape.nl; ++il)
            layer_slip += slip_at(il, iw);
    }
    // The last layer is never closed inside the loop; the guard keeps an empty grid from indexing
    // before the first row.
    if (shape.nw > 0) {
        const auto last = static_cast<std::size_t>(shape.nw - 1);
        moment += subfault_moment(terms.rigidity_pa[last], terms.area_m2, layer_slip);
    }
    return moment;
}

}  // namespace

double window_moment(const WindowTables& tables, const MomentTerms& terms) noexcept {
    return layered_moment(terms, tables.shape(),
                          [&](std::int32_t il, std::int32_t iw) { return tables.slip(il, iw); });
}

double final_slip_moment(const Grid& grid, const MomentTerms& terms) noexcept {
    return layered_moment(terms, grid.shape(), [&](std::int32_t il, std::int32_t iw) {
        return final_slip(grid, il, iw).slip_m;
    });
}

double moment_weighted_rake(const Grid& grid, const MomentTerms& terms) noexcept {
    const GridShape shape = grid.shape();
    double m35 = 0.0;
    double m125 = 0.0;
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        // Here each subfault is weighted by its row's rigidity on its own, without grouping rows
        // into layers.
        const double mu = terms.rigidity_pa[static_cast<std::size_t>(iw - 1)];
        for (std::int32_t il = 1; il <= shape.nl; ++il) {
            const ComponentSlip u = total_component_slip(grid, il, iw);
            m35 += subfault_moment(mu, terms.area_m2, u.u35_m);
            m125 += subfault_moment(mu, terms.area_m2, u.u125_m);
        }
    }
    return direction_of(m35, m125);
}

double moment_rate(double window_moment_nm, double sample_interval_s) noexcept {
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
    // A zero total moment gives log10 of 0, minus infinity, so Mw is minus infinity.
    return 2.0 / 3.0 * (std::log10(moment_nm) - 9.1);
}

MomentSeries moment_series(const Grid& grid, const std::vector<WindowTables>& windows,
                           const MomentTerms& terms, double sample_interval_s) {
    MomentSeries s;
    s.time_s.reserve(windows.size());
    s.moment_nm.reserve(windows.size());
    s.moment_rate_nm_s.reserve(windows.size());
    for (std::size_t n = 0; n < windows.size(); ++n) {
        const double moment = window_moment(windows[n], terms);
        // n counts from 0, so window n + 1 is stamped; windows[n] must be window n + 1, as
        // compute_windows orders them.
        s.time_s.push_back(window_time_s(static_cast<std::int32_t>(n + 1), sample_interval_s));
        s.moment_nm.push_back(moment);
        s.moment_rate_nm_s.push_back(moment_rate(moment, sample_interval_s));
    }
    s.cumulative_nm = cumulative_moment(s.moment_nm);
    s.total_nm = total_moment(s.moment_nm);
    s.mw = moment_magnitude(s.total_nm);
    // The final slip's moment comes from the grid, not from the window tables, so it differs from
    // M0 when a subfault's rake turns between windows.
    s.final_slip_moment_nm = final_slip_moment(grid, terms);
    return s;
}

MomentRatePeak peak_moment_rate(const MomentSeries& series) noexcept {
    // Starting from a rate of 0, only a positive rate can become the peak; if every window's rate
    // is zero or negative, the window stays 0.
    MomentRatePeak peak{0, 0.0, 0.0};
    for (std::size_t n = 0; n < series.moment_rate_nm_s.size(); ++n) {
        // NaN never compares greater, so it is never the peak.
        if (series.moment_rate_nm_s[n] > peak.rate_nm_s) {
            peak = {static_cast<std::int32_t>(n + 1), series.moment_rate_nm_s[n], series.time_s[n]};
        }
    }
    return peak;
}

double direction_of(double u35, double u125) noexcept {
    // u35 = -1 and u125 = 0 give 35 + 180 = 215, which is brought to -145.
    double rake = 35.0 + std::atan2(u125, u35) * 180.0 / std::numbers::pi;
    // atan2 gives [-180, 180], so 35 + it lies in [-145, 215].
    return rake > 180.0 ? rake - 360.0 : rake;
}

WindowTables final_slip_table(const Grid& grid) {
    // The table takes the grid's shape, so slip(il, iw) and rake(il, iw) exist for every subfault
    // the loops visit.
    WindowTables table = owned_tables(grid.shape());
    const GridShape shape = grid.shape();
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        for (std::int32_t il = 1; il <= shape.nl; ++il) {
            const FinalSlip f = final_slip(grid, il, iw);
            table.slip(il, iw) = f.slip_m;
            table.rake(il, iw) = f.rake_deg;
        }
    }
    return table;
}

}  // namespace rate::inspect
