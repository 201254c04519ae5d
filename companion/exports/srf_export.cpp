/*
 * Writes a kinematic model as SRF text through ExportText. write_srf first refuses a model or
 * quantities holding values that are not finite. write_points then emits the version line, the
 * optional PLANE block and, row by row with along strike fastest, each point's header line and its
 * two rate series. A point's slip comes from as_read or along_final_rake according to the layout,
 * and cut trims each series to the point's slip span before write_series lays it out. The first
 * line end that fails stops the output with false. srf_notes writes nothing and only checks the
 * description's rock for version 2.0.
 */
#include "exports/srf_export.hpp"

#include <GeographicLib/Math.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "exports/export_text.hpp"
#include "exports/finite_model.hpp"
#include "model/fault_plane.hpp"
#include "model/quantities.hpp"
#include "model/rock.hpp"
#include "model/text_format.hpp"

namespace rate::inspect {

namespace {

constexpr std::size_t values_per_line = 6;
constexpr double cm_per_m = 100.0;
constexpr double cm2_per_m2 = 1.0e4;
// VS goes from km/s to cm/s, 1 km being 1e5 cm: 3.5 km/s is written as 350000.
constexpr double cm_s_per_km_s = 1.0e5;

using Series = std::vector<double>;

// What one point says of its slip, a value per window from window 1.
struct PointSlip {
    double rake_deg;
    double slip1_cm;
    double slip2_cm;
    Series sr1;  // cm/s
    Series sr2;
};

// The components as the model holds them: RAKE is the point's rake1, and SLIP1 and SLIP2 are its
// total component slips in cm. Each window's slip becomes a rate by dividing by dt: u1 = 0.5 m
// with dt 1 s gives 50 cm/s. Every window from 1 is pushed, so index n - 1 is window n.
PointSlip as_read(const KinematicModel& model, std::int32_t il, std::int32_t iw, double dt) {
    const ComponentSlip total = total_component_slip(model, il, iw);
    PointSlip p{model.rake1(il, iw), total.u1_m * cm_per_m, total.u2_m * cm_per_m, {}, {}};
    for (std::int32_t n = 1; n <= model.windows(); ++n) {
        const ComponentSlip u = component_slip(model, n, il, iw);
        p.sr1.push_back(u.u1_m * cm_per_m / dt);
        p.sr2.push_back(u.u2_m * cm_per_m / dt);
    }
    return p;
}

// Window slips are projected onto the final rake as a turn from rake1. With rake1 35 and a final
// rake of 125, the turn is 90, along1 is 0 and along2 is 1, so the series is u2 alone; a turn of 0
// gives u1 unchanged.
PointSlip along_final_rake(const KinematicModel& model, const SlipDirections& directions,
                           std::int32_t il, std::int32_t iw, double dt) {
    const FinalSlip final{directions.final_field().slip.at(il, iw),
                          directions.final_rake_deg(il, iw)};
    PointSlip p{final.rake_deg, final.slip_m * cm_per_m, 0.0, {}, {}};
    // The rake as written, so that a reader projecting back finds the same
    // direction; sind and cosd are exact at multiples of 90 degrees.
    const double turn_deg = final.rake_deg - model.rake1(il, iw);
    const double along1 = GeographicLib::Math::cosd(turn_deg);
    const double along2 = GeographicLib::Math::sind(turn_deg);
    for (std::int32_t n = 1; n <= model.windows(); ++n) {
        const ComponentSlip u = component_slip(model, n, il, iw);
        p.sr1.push_back((u.u1_m * along1 + u.u2_m * along2) * cm_per_m / dt);
    }
    // All zeros of the same length, not left empty, so that cut finds no slip and NT2 comes out 0.
    p.sr2.assign(p.sr1.size(), 0.0);
    return p;
}

// From window `first` to the series' last value that is not zero, padded
// with a zero at each end; empty when every value is zero.
Series cut(const Series& by_window, std::int32_t first, bool padded) {
    // last.base() points one past the last nonzero window, so the insert below ends right after
    // it. With {0, 0, 50, 0, 150} and first 3 the result is {50, 0, 150}, or {0, 50, 0, 150, 0}
    // when padded.
    const auto last =
        std::find_if(by_window.rbegin(), by_window.rend(), [](double v) { return v != 0.0; });
    if (last == by_window.rend() || first == 0) return {};
    Series series;
    if (padded) series.push_back(0.0);
    // first - 1 turns the 1-based window into an index; first must not lie past the last nonzero
    // value.
    series.insert(series.end(), by_window.begin() + (first - 1), last.base());
    if (padded) series.push_back(0.0);
    return series;
}

// -1 marks the unknown in SRF.
double known_or_unknown(const std::optional<double>& value, double scale) {
    // Any missing value is -1 whatever the scale, so a missing density is -1 too.
    return value ? *value * scale : -1.0;
}

// Six to a line, from a new line; nothing for an empty series.
bool write_series(ExportText& out, const Series& series) {
    // A blank goes before each value except a line's first. A line ends after every sixth value
    // and after the last, so 8 values take a line of 6 and a line of 2, and the next series begins
    // on a fresh line.
    for (std::size_t i = 0; i < series.size(); ++i) {
        if (i % values_per_line != 0) out.text(" ");
        out.number(series[i]);
        if ((i + 1) % values_per_line == 0 || i + 1 == series.size()) {
            if (!out.end_line()) return false;
        }
    }
    return true;
}

bool write_plane(const FaultDescription& d, SrfPlane layout, ExportText& out) {
    // SrfPlane::none writes nothing and counts as success, so POINTS follows the version line
    // directly.
    if (layout == SrfPlane::none) return true;
    const FaultGeometry g = d.geometry();
    const FaultPlane plane = fault_plane(d);
    out.text("PLANE 1");
    if (!out.end_line()) return false;
    out.number(plane.top_centre_longitude_deg);
    out.field(plane.top_centre_latitude_deg);
    out.field(g.grid.nl);
    out.field(g.grid.nw);
    out.field(plane.length_km);
    out.field(plane.width_km);
    // two_lines ends the line before the strike, splitting the 11 values into 6 and 5; one_line
    // keeps them together.
    if (layout == SrfPlane::two_lines) {
        if (!out.end_line()) return false;
        out.number(g.strike_deg);
    } else {
        out.field(g.strike_deg);
    }
    out.field(g.dip_deg);
    out.field(g.top_depth_km);
    // SHYP is measured from the top edge's middle: a hypocentre 30 km along a 100 km fault gives
    // -20.
    out.field(plane.hypocentre_along_strike_km - plane.length_km / 2.0);
    out.field(plane.hypocentre_down_dip_km);
    return out.end_line();
}

}  // namespace

namespace {

bool write_points(const KinematicModel& model, const FaultQuantities& fault,
                  const SrfLayout& layout, ExportText& out) {
    const FaultDescription& d = model.fault;
    const FaultGeometry g = d.geometry();
    const double dt = d.sample_interval_s.value();
    // Built once for all points; only the one-component path uses it.
    const SlipDirections directions(model, &fault.moment_terms);
    const double area_cm2 = fault.moment_terms.area_m2 * cm2_per_m2;

    const bool version_2 = layout.version == SrfVersion::v2_0;

    out.text(version_2 ? "2.0" : "1.0");
    if (!out.end_line()) return false;
    if (!write_plane(d, layout.plane, out)) return false;
    out.text("POINTS");
    // The product is taken in 64 bits so that nw * nl cannot overflow int32.
    out.field(static_cast<std::int64_t>(g.grid.nw) * g.grid.nl);
    if (!out.end_line()) return false;

    // Row W1 first with along strike fastest, the order the POINTS count announces.
    for (std::int32_t iw = 1; iw <= g.grid.nw; ++iw) {
        for (std::int32_t il = 1; il <= g.grid.nl; ++il) {
            const SubfaultPosition& p = fault.position(il, iw);
            out.number(p.longitude_deg);
            out.field(p.latitude_deg);
            out.field(p.depth_km);
            out.field(g.strike_deg);
            out.field(g.dip_deg);
            out.field(area_cm2);
            // The rupture time, one sample earlier for the padding's 0; a
            // point without slip has none and gets the start.
            const SlipSpan span = slip_span(model, il, iw);
            // With slip in window 3 and padding, the first sample is 2, so TINIT is window 2's
            // time.
            const std::int32_t first_sample = span.first - (layout.padded && span.slips() ? 1 : 0);
            out.field(window_time_s(model, first_sample, dt));
            out.field(dt);
            if (version_2) {
                const Rock rock = rock_at(d, p.depth_km);
                out.field(known_or_unknown(rock.vs_km_s, cm_s_per_km_s));
                out.field(known_or_unknown(rock.density_g_cm3, 1.0));
            }
            if (!out.end_line()) return false;

            const PointSlip s = layout.slip == SrfSlip::two_components
                                    ? as_read(model, il, iw, dt)
                                    : along_final_rake(model, directions, il, iw, dt);
            // Both series are cut from the point's first window with slip in either component, so
            // they share TINIT; each ends at its own last nonzero window.
            const Series sr1 = cut(s.sr1, span.first, layout.padded);
            const Series sr2 = cut(s.sr2, span.first, layout.padded);
            out.number(s.rake_deg);
            out.field(s.slip1_cm);
            out.field(sr1.size());
            out.field(s.slip2_cm);
            out.field(sr2.size());
            // SLIP3 and NT3 are both 0: there is no third component.
            out.text(" 0 0");
            if (!out.end_line()) return false;
            if (!write_series(out, sr1) || !write_series(out, sr2)) return false;
        }
    }
    return true;
}

}  // namespace

Outcome write_srf(const KinematicModel& model, const FaultQuantities& fault,
                  const SrfLayout& layout, ByteSink& sink) {
    // Nothing is written when a value is not finite; success needs every line and then finish to
    // succeed.
    if (const auto why = not_finite_in(model, fault)) return Outcome::failed("SRF: " + *why);
    ExportText out(sink);
    return Outcome::of(write_points(model, fault, layout, out) && out.finish());
}

std::vector<std::string> srf_notes(const KinematicModel& model, const FaultQuantities& fault,
                                   const SrfLayout& layout) {
    // Version 1.0 has no VS or DEN, so there is nothing to report.
    if (layout.version != SrfVersion::v2_0) return {};
    const FaultDescription& d = model.fault;
    const std::string who = d.source + ": vs_km_s, density_g_cm3: ";
    const char* readers = "readers that take the rigidity as DEN x VS^2 (SeisSol)";
    // Rows share a depth, and so a rock. Where the description gives all
    // three, it has held DEN x VS^2 to the rigidity already.
    for (std::int32_t iw = 1; iw <= model.shape().nw; ++iw) {
        // The first point of a row stands for the whole row. The first row lacking either value
        // produces the single note and ends the search.
        const double depth_km = fault.position(1, iw).depth_km;
        const Rock rock = rock_at(d, depth_km);
        if (!rock.vs_km_s || !rock.density_g_cm3) {
            return {who + "missing; SRF's VS and DEN are -1, and " + readers +
                    " use their own, not the description's"};
        }
    }
    return {};
}

}  // namespace rate::inspect
