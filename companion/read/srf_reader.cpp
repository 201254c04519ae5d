/*
 * Parses a standard rupture format text holding at most one PLANE and any number of POINTS blocks
 * into a kinematic model and its fault description. A Reader walks the words past '#' comments and
 * refuses at the word it cannot use, and read_point takes one point's fields and then its
 * slip-rate series. read_model reads all blocks first, then checks the point count against the
 * grid and puts every series on one shared axis of windows. It derives the geometry from PLANE or,
 * lacking one, from the points, and takes rock from version 2.0's VS and DEN. read_srf turns any
 * refusal into the result's problem.
 */
#include "read/srf_reader.hpp"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Math.hpp>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "model/positions.hpp"
#include "model/text_format.hpp"
#include "read/reader_support.hpp"
#include "read/text_scan.hpp"

namespace rate::inspect {

namespace {

// Slip rates and SLIP come in centimetres, while the model holds metres.
constexpr double cm_per_m = 100.0;
// AREA is in cm2, and 1 km equals 1e5 cm, so 1 km2 is 1e10 cm2.
constexpr double cm2_per_km2 = 1.0e10;

// Holds the PLANE block's fields in file order, with dip_at keeping DIP's place. read_model
// measures SHYP along strike from the top edge's middle and DHYP down dip from the top edge.
struct Plane {
    double elon, elat;
    std::int32_t nstk, ndip;
    double len, wid, stk, dip, dtop, shyp, dhyp;
    Token dip_at;
};

// One POINTS entry. vs and den stay -1 in version 1.0, which gives neither, and a value not above
// 0 later means no rock.
struct Point {
    double lon, lat, dep, stk, dip, area, tinit, dt;
    double vs = -1.0;
    double den = -1.0;
    double rake, slip1_cm, slip2_cm;
    std::vector<double> sr1, sr2;  // cm/s
    Token dt_at;
    // Series that were all zeros have already been cleared in read_point, so such a point counts
    // as not slipping.
    [[nodiscard]] bool slips() const { return !sr1.empty() || !sr2.empty(); }
};

// Typed reads over TextScan that refuse at the offending word and name what was expected.
class Reader {
public:
    explicit Reader(std::string_view text) : scan_(text) {}

    // The next word, past comments.
    Token word(const char* what) {
        // A word starting with '#' takes the rest of its line with it, and reaching the end of the
        // file refuses at the place reached.
        for (;;) {
            std::optional<Token> w = scan_.next();
            if (!w) refuse(scan_.here(), format("expected %s, got the end of the file", what));
            if (!w->text.starts_with('#')) return *w;
            scan_.skip_line();
        }
    }
    // Like word, except that the end of the file is an answer rather than a refusal, which ends
    // the block loop.
    std::optional<Token> word_or_end() {
        for (;;) {
            std::optional<Token> w = scan_.next();
            if (!w || !w->text.starts_with('#')) return w;
            scan_.skip_line();
        }
    }
    // `at` records the word's place, so a caller can refuse there after checking the value's
    // range.
    double number(const char* what, Token* at = nullptr) {
        const Token w = word(what);
        if (at != nullptr) *at = w;
        const std::optional<double> v = number_of(w.text);
        if (!v) {
            refuse(w, format("expected %s, got %s", what, quoted(w).c_str()));
        }
        return *v;
    }
    // Whole numbers below `least` are refused at the word, with the message naming the bound.
    std::int64_t count(const char* what, std::int64_t least, Token* at = nullptr) {
        const Token w = word(what);
        if (at != nullptr) *at = w;
        const std::optional<std::int64_t> v = whole_number_of(w.text);
        if (!v || *v < least) {
            refuse(w, format("expected %s, a whole number from %lld, got %s", what,
                             static_cast<long long>(least), quoted(w).c_str()));
        }
        return *v;
    }
    [[nodiscard]] Token here() const { return scan_.here(); }

private:
    TextScan scan_;
};

// Reads one point's fixed fields, then all NT1 rates, then the NT2 rates, then the NT3 rates.
// Version 2.0 adds VS and DEN after DT.
Point read_point(Reader& in, bool version_2) {
    Point p{};
    p.lon = in.number("LON (deg)");
    p.lat = in.number("LAT (deg)");
    p.dep = in.number("DEP (km)");
    p.stk = in.number("STK (deg)");
    p.dip = in.number("DIP (deg)");
    p.area = in.number("AREA (cm2)");
    p.tinit = in.number("TINIT (s)");
    p.dt = in.number("DT (s)", &p.dt_at);
    if (version_2) {
        p.vs = in.number("VS (cm/s)");
        p.den = in.number("DEN (g/cm3)");
    }
    p.rake = in.number("RAKE (deg)");
    p.slip1_cm = in.number("SLIP1 (cm)");
    const std::int64_t nt1 = in.count("NT1", 0);
    p.slip2_cm = in.number("SLIP2 (cm)");
    const std::int64_t nt2 = in.count("NT2", 0);
    Token slip3_at;
    const double slip3 = in.number("SLIP3 (cm)", &slip3_at);
    const std::int64_t nt3 = in.count("NT3", 0);
    for (std::int64_t i = 0; i < nt1; ++i)
        p.sr1.push_back(in.number("a slip rate of u1 (cm/s)"));
    for (std::int64_t i = 0; i < nt2; ++i)
        p.sr2.push_back(in.number("a slip rate of u2 (cm/s)"));
    bool tensile = slip3 != 0.0;
    for (std::int64_t i = 0; i < nt3; ++i)
        tensile = in.number("a slip rate of u3 (cm/s)") != 0.0 || tensile;
    if (tensile) {
        refuse(slip3_at,
               "expected no tensile slip (SLIP3 0, u3 zero): the model holds the two components "
               "in the fault's plane");
    }
    // This is checked before zero series are cleared, so even an all-zero series needs a positive
    // DT. A NaN DT also fails the test.
    if ((nt1 > 0 || nt2 > 0) && !(p.dt > 0.0)) refuse(p.dt_at, "expected DT above 0 s");
    // A series of zeros slips no more than none.
    if (std::all_of(p.sr1.begin(), p.sr1.end(), [](double v) { return v == 0.0; })) p.sr1.clear();
    if (std::all_of(p.sr2.begin(), p.sr2.end(), [](double v) { return v == 0.0; })) p.sr2.clear();
    return p;
}

// WGS84 geodesic distance between two points' surface coordinates, ignoring depth.
double geodesic_km(const Point& a, const Point& b) {
    double s12 = 0.0;
    GeographicLib::Geodesic::WGS84().Inverse(a.lat, a.lon, b.lat, b.lon, s12);
    return s12 / 1000.0;
}

// Every block is read before any is used, so PLANE may follow POINTS. Several POINTS blocks append
// to one list in file order.
KinematicModel read_model(std::string_view text, std::string name, GridShape grid_without_plane,
                          FileFacts& facts) {
    Reader in(text);
    Token version_at;
    // The version is compared as a number, so '2' and '2.00' both read as 2.0.
    const double version = in.number("the version, 1.0 or 2.0", &version_at);
    if (version != 1.0 && version != 2.0) {
        refuse(version_at,
               format("expected the version, 1.0 or 2.0, got %s", quoted(version_at).c_str()));
    }
    const bool version_2 = version == 2.0;
    std::optional<Plane> plane;
    std::vector<Point> points;
    Token last_count_at{{}, 1, 1};
    for (std::optional<Token> block = in.word_or_end(); block; block = in.word_or_end()) {
        if (block->text == "PLANE") {
            Token n_at;
            // Counted from 1, so PLANE 0 is refused by count itself.
            const std::int64_t planes = in.count("the number of planes", 1, &n_at);
            if (planes > 1) {
                refuse(n_at,
                       format("a file of %lld planes (PLANE %lld): expected one, "
                              "rate-inspect holding one fault plane",
                              static_cast<long long>(planes), static_cast<long long>(planes)));
            }
            // The count is checked first, so PLANE 2 is refused as such even in a second block.
            if (plane) refuse(*block, "expected one PLANE block, got a second");
            Plane p{};
            p.elon = in.number("ELON (deg)");
            p.elat = in.number("ELAT (deg)");
            p.nstk = static_cast<std::int32_t>(in.count("NSTK", 1));
            p.ndip = static_cast<std::int32_t>(in.count("NDIP", 1));
            Token len_at;
            Token wid_at;
            p.len = in.number("LEN (km)", &len_at);
            if (!(p.len > 0.0)) refuse(len_at, "expected LEN above 0 km");
            p.wid = in.number("WID (km)", &wid_at);
            if (!(p.wid > 0.0)) refuse(wid_at, "expected WID above 0 km");
            p.stk = in.number("STK (deg)");
            p.dip = in.number("DIP (deg)", &p.dip_at);
            if (!(p.dip > 0.0 && p.dip <= 90.0)) {
                refuse(p.dip_at, format("expected DIP in (0, 90] degrees, got %g", p.dip));
            }
            p.dtop = in.number("DTOP (km)");
            p.shyp = in.number("SHYP (km)");
            p.dhyp = in.number("DHYP (km)");
            plane = p;
        } else if (block->text == "POINTS") {
            const std::int64_t np = in.count("the number of points", 0, &last_count_at);
            for (std::int64_t i = 0; i < np; ++i)
                points.push_back(read_point(in, version_2));
        } else {
            refuse(*block, format("expected PLANE or POINTS, got %s", quoted(*block).c_str()));
        }
    }
    // Rows run down dip (NDIP) and columns along strike (NSTK). Without PLANE, the caller's grid
    // is used.
    const GridShape shape = plane ? GridShape{plane->ndip, plane->nstk} : grid_without_plane;
    const std::size_t expected =
        static_cast<std::size_t>(shape.nw) * static_cast<std::size_t>(shape.nl);
    if (points.size() != expected) {
        refuse(last_count_at,
               plane ? format("expected NSTK x NDIP = %d x %d = %zu points, got %zu", plane->nstk,
                              plane->ndip, expected, points.size())
                     : format("expected %zu points for a grid of %d x %d (no PLANE block: give "
                              "the grid with --grid ROWSxCOLUMNS), got %zu",
                              expected, shape.nw, shape.nl, points.size()));
    }

    // One time axis: DT of the first point that slips, window 1 its earliest sample.
    const Point* first_slipping = nullptr;
    double earliest = std::numeric_limits<double>::infinity();
    for (const Point& p : points) {
        if (!p.slips()) continue;
        if (first_slipping == nullptr) first_slipping = &p;
        // The tolerance is relative to the first slipping point's DT. Points that do not slip are
        // exempt whatever DT they give.
        if (std::fabs(p.dt - first_slipping->dt) > 1e-9 * first_slipping->dt) {
            refuse(p.dt_at, format("expected DT = %g s, the sample interval of the points before, "
                                   "got %g",
                                   first_slipping->dt, p.dt));
        }
        if (p.tinit < earliest) earliest = p.tinit;
    }
    // Without a slipping point, DT is the first point's if positive, else 1 s. A slipping point's
    // DT was already required to be above 0, so dt is always positive.
    const double dt = first_slipping != nullptr ? first_slipping->dt
                      : points.front().dt > 0.0 ? points.front().dt
                                                : 1.0;
    // A file with no slipping point starts at the first point's TINIT.
    if (first_slipping == nullptr) earliest = points.front().tinit;
    // Where a point's series lands: sample k (from 0) goes to window first + k, and with a nonzero
    // share, that fraction of it moves on to window first + k + 1.
    struct Placement {
        std::int64_t first;  // the window of sample 1
        double share;        // of each sample in the window after
    };
    std::vector<Placement> placements;
    std::int64_t windows = 1;
    std::size_t between = 0;
    for (const Point& p : points) {
        // Worked case: with DT 0.5 s and earliest TINIT 2.0, a TINIT of 3.25 gives offset 2.5,
        // whole 2 and share 0.5, so first = 3.
        const double offset = (p.tinit - earliest) / dt;
        // The 1e-9 absorbs rounding: an offset of 2.9999999999 counts as 3, and its share of
        // -1e-10 falls to 0.
        double whole = std::floor(offset + 1e-9);
        double share = offset - whole;
        if (share < 1e-9) share = 0.0;
        placements.push_back({static_cast<std::int64_t>(whole) + 1, share});
        // Silent points keep a placement, so indices match the points, but they neither widen the
        // window count nor count as between samples.
        if (!p.slips()) continue;
        if (share > 0.0) ++between;
        const auto length = static_cast<std::int64_t>(std::max(p.sr1.size(), p.sr2.size()));
        // The last window a series reaches: a 4-sample series at first = 3 with a share ends in
        // window 3 + 4 - 1 + 1 = 7.
        windows = std::max(windows, placements.back().first + length - 1 + (share > 0.0 ? 1 : 0));
    }
    // KinematicModel takes a 32-bit window count.
    if (windows > std::numeric_limits<std::int32_t>::max()) {
        refuse(last_count_at, "expected the points' TINIT within 2^31 samples of each other");
    }
    KinematicModel model(shape, static_cast<std::int32_t>(windows), 0.0);
    // One interval before the earliest TINIT, which is the time window 1 holds.
    model.start_time_s = earliest - dt;
    std::size_t unscaled = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        // Point i fills column i % nl and row i / nl, both counted from 1, so the points run along
        // strike first.
        const auto il = static_cast<std::int32_t>(i % static_cast<std::size_t>(shape.nl)) + 1;
        const auto iw = static_cast<std::int32_t>(i / static_cast<std::size_t>(shape.nl)) + 1;
        model.rake1(il, iw) = p.rake;
        const Placement at = placements[i];
        // Adds a series into component 1 or 2 and returns its sum in cm (rate times DT) for the
        // SLIP check.
        const auto place = [&](const std::vector<double>& series, bool second) {
            double sum = 0.0;
            for (std::size_t k = 0; k < series.size(); ++k) {
                // cm/s times s gives cm, and dividing by 100 gives metres: 20 cm/s over 0.5 s is
                // 0.1 m.
                const double slip = series[k] * dt / cm_per_m;
                sum += series[k] * dt;
                const auto n = static_cast<std::int32_t>(at.first + static_cast<std::int64_t>(k));
                double& here = second ? model.slip2(n, il, iw) : model.slip1(n, il, iw);
                // The += matters: with a share, one sample's later part and the next sample's
                // earlier part land in the same window.
                if (at.share == 0.0) {
                    here += slip;
                } else {
                    const double later = slip * at.share;
                    here += slip - later;
                    (second ? model.slip2(n + 1, il, iw) : model.slip1(n + 1, il, iw)) += later;
                }
            }
            return sum;
        };
        const double sum1 = place(p.sr1, false);
        const double sum2 = place(p.sr2, true);
        // The tolerance is relative, 1e-3, with a floor of 1e-3 cm so that a zero SLIP does not
        // demand an exact zero sum.
        const auto off = [](double sum, double slip) {
            return std::fabs(sum - slip) > 1e-3 * std::max(std::fabs(slip), 1e-3);
        };
        // A mismatch is only noted; the rates, not SLIP, decide the slip.
        if (off(sum1, p.slip1_cm) || off(sum2, p.slip2_cm)) ++unscaled;
    }
    if (between > 0) {
        facts.notes.push_back(
            format("%zu points' TINIT between the samples: their slip shared "
                   "between neighbouring windows",
                   between));
    }
    if (unscaled > 0) {
        facts.notes.push_back(
            format("%zu points' slip rates do not add up to their SLIP (sum of "
                   "SR x DT): the slip rates are used",
                   unscaled));
    }

    FaultDescription d;
    d.source = name;
    d.grid = shape;
    d.grid_stated = true;
    d.sample_interval_s = dt;
    const Point& p0 = points.front();
    if (plane) {
        d.strike_deg = plane->stk;
        d.dip_deg = plane->dip;
        // LEN and WID span the whole plane, so each subfault's size is the plane's size over its
        // count.
        d.subfault_length_km = plane->len / plane->nstk;
        d.subfault_width_km = plane->wid / plane->ndip;
        d.top_depth_km = plane->dtop;
        const FaultGeometry g{
            shape,      plane->stk, plane->dip, *d.subfault_length_km, *d.subfault_width_km,
            plane->dtop};
        // The hypocentre's subfault, and its centre from the top edge's middle.
        const HypocentreLocation cell =
            hypocentre_at(g, plane->shyp + plane->len / 2.0, plane->dhyp, 0.0, 0.0);
        // ELAT and ELON mark the top edge's middle. From the cell's centre, that point lies len /
        // 2 - (l - 0.5) x length along and (w - 0.5) x width up. With LEN 30 km, 10 columns and l
        // = 4, this gives 15 - 10.5 = 4.5 km along.
        const HypocentreLocation centre = origin_of(
            g, plane->elat, plane->elon, plane->len / 2.0 - (cell.l - 0.5) * g.subfault_length_km,
            -(cell.w - 0.5) * g.subfault_width_km);
        d.hypocentre_w = cell.w;
        d.hypocentre_l = cell.l;
        d.hypocentre_latitude_deg = centre.latitude_deg;
        d.hypocentre_longitude_deg = centre.longitude_deg;
    } else {
        // Without PLANE, strike and dip come from the first point alone.
        d.strike_deg = p0.stk;
        d.dip_deg = p0.dip;
        const double sin_dip = GeographicLib::Math::sind(p0.dip);
        // The first point to slip, the first in order on ties.
        std::size_t hypocentre = 0;
        double onset = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (points[i].slips() && points[i].tinit < onset) {
                onset = points[i].tinit;
                hypocentre = i;
            }
        }
        const auto nl = static_cast<std::size_t>(shape.nl);
        // When no point slips, index 0 stays chosen, so the first point is used.
        const auto w = static_cast<std::int32_t>(hypocentre / nl) + 1;
        const auto l = static_cast<std::int32_t>(hypocentre % nl) + 1;
        const Point& h = points[hypocentre];
        // The sizes from the hypocentre's neighbours: positions are measured
        // from it, so that they lie exactly a subfault away.
        std::optional<double> length;
        std::optional<double> width;
        // Column length comes from the next point along strike, or from the previous one in the
        // last column.
        if (shape.nl > 1) {
            length = geodesic_km(h, points[l < shape.nl ? hypocentre + 1 : hypocentre - 1]);
        }
        // Row width is measured slant: the surface distance and depth difference to the point in
        // the row below, or in the row above for the last row.
        if (shape.nw > 1) {
            const Point& next = points[w < shape.nw ? hypocentre + nl : hypocentre - nl];
            width = std::hypot(geodesic_km(h, next), next.dep - h.dep);
        }
        const double area_km2 = h.area / cm2_per_km2;
        // Whatever is missing comes from the hypocentre's AREA, so a 1 x 1 grid gives square
        // subfaults of side sqrt(AREA).
        if (!length && !width) length = width = std::sqrt(area_km2);
        if (!length) length = area_km2 / *width;
        if (!width) width = area_km2 / *length;
        d.subfault_length_km = *length;
        d.subfault_width_km = *width;
        // The hypocentre point's depth is taken as its subfault's centre. Row 3, width 2 km and
        // dip 30 degrees put the top 2.5 x 2 x 0.5 = 2.5 km above it.
        d.top_depth_km = h.dep - (w - 0.5) * *width * sin_dip;
        d.hypocentre_w = w;
        d.hypocentre_l = l;
        d.hypocentre_latitude_deg = h.lat;
        d.hypocentre_longitude_deg = h.lon;
        facts.hypocentre_guessed = true;
        facts.notes.push_back(
            format("no PLANE block: the plane from the points (subfaults %g km x "
                   "%g km), the hypocentre W%d L%d the first point to slip",
                   *length, *width, *d.hypocentre_w, *d.hypocentre_l));
    }
    const double area_cm2 = *d.subfault_length_km * *d.subfault_width_km * cm2_per_km2;
    // The tolerance is 1%, and only the first point's AREA is compared.
    if (std::fabs(p0.area - area_cm2) > 0.01 * area_cm2) {
        facts.notes.push_back(
            format("AREA %g cm2 of the first point differs from the plane's "
                   "subfault, %g cm2: the plane's is used",
                   p0.area, area_cm2));
    }
    // Rock is used only when every point, slipping or not, gives VS and DEN above 0.
    const bool rock = version_2 && std::all_of(points.begin(), points.end(), [](const Point& p) {
                          return p.vs > 0.0 && p.den > 0.0;
                      });
    if (rock) {
        std::vector<double> tops;
        std::vector<double> rigidity;
        std::vector<double> vs;
        std::vector<double> density;
        const double sin_dip = GeographicLib::Math::sind(*d.dip_deg);
        for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
            // Each row's rock is that of its first point, and the row's top edge is its top.
            const Point& p =
                points[static_cast<std::size_t>(iw - 1) * static_cast<std::size_t>(shape.nl)];
            tops.push_back(*d.top_depth_km + (iw - 1) * *d.subfault_width_km * sin_dip);
            // g/cm3 and cm/s: 1000 DEN kg/m3 times (VS / 100 m/s)^2, VS not first
            // rounded to km/s.
            rigidity.push_back(p.den * p.vs * p.vs / 10.0);
            // Converts cm/s to km/s, so 3.5e5 becomes 3.5.
            vs.push_back(p.vs / 1.0e5);
            density.push_back(p.den);
        }
        // A property equal in every row becomes uniform.
        set_rock_from_layers(d, tops, rigidity, vs, density, true);
        facts.notes.push_back("rigidity DEN x VS^2 of each row's first point");
    } else {
        facts.notes.push_back(version_2 ? "VS or DEN unknown (-1) at some point: no rigidity"
                                        : "SRF 1.0 gives no VS and DEN: no rigidity");
    }
    facts.layout = format("SRF %s, %s, %zu points, DT %g s", version_2 ? "2.0" : "1.0",
                          plane ? "PLANE 1" : "no PLANE", points.size(), dt);
    model.name = std::move(name);
    model.fault = std::move(d);
    return model;
}

}  // namespace

// grid_without_plane is used only when the text has no PLANE block.
ModelRead read_srf(std::string_view text, std::string name, GridShape grid_without_plane) {
    return read_guarded(ModelFormat::srf, [&](FileFacts& facts) {
        return read_model(text, std::move(name), grid_without_plane, facts);
    });
}

}  // namespace rate::inspect
