// The SRF export of the small models: the plane's header and every point's
// slip worked out by hand, sum(SR) * DT = SLIP and the moment of the final
// slip over whole files, the layout readers rely on, non-finite values, and
// a writer that gives up.

#include "exports/srf_export.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "model/fault_description.hpp"
#include "model/quantities.hpp"
#include "support/small_model.hpp"
#include "support/test_support.hpp"

namespace {

using rate::inspect::SrfLayout;
using rate::inspect::SrfPlane;
using rate::inspect::SrfSlip;
using rate::inspect::SrfVersion;
using rate::testing::finite_small_model;
using rate::testing::lines_of;
using rate::testing::SmallModel;

std::string srf_text(const SmallModel& m, const SrfLayout& layout) {
    rate::testing::PieceSink sink;
    EXPECT_TRUE(rate::inspect::write_srf(m.model, m.fault, layout, sink).ok());
    return sink.text;
}

std::vector<std::string> tokens_of(const std::string& line) {
    std::vector<std::string> tokens;
    std::istringstream in(line);
    for (std::string t; in >> t;)
        tokens.push_back(t);
    return tokens;
}

double number(const std::string& token) {
    return std::strtod(token.c_str(), nullptr);
}

// A point read back by the format's definition: two lines of 10 (version
// 2.0) or 8 (1.0) and 7 fields, then NT1 and NT2 values, each series from a
// new line, at most six to a line; anything else is a layout fault, reported
// by a failure. The PLANE block, when there is one, is skipped.
struct Point {
    std::vector<std::string> place;  // LON LAT DEP STK DIP AREA TINIT DT [VS DEN]
    std::vector<std::string> slip;   // RAKE SLIP1 NT1 SLIP2 NT2 SLIP3 NT3
    std::vector<double> sr1;
    std::vector<double> sr2;
};

std::vector<Point> read_points(const std::vector<std::string>& lines) {
    std::vector<Point> points;
    if (lines.size() < 2) {
        ADD_FAILURE() << "no header";
        return points;
    }
    const std::size_t place_fields = lines[0] == "2.0" ? 10 : 8;
    // PLANE 1 takes two lines or three, as the segment is on one or two.
    std::size_t at = 1;
    if (lines[1].starts_with("PLANE ")) at = tokens_of(lines[2]).size() == 11 ? 3 : 4;
    EXPECT_TRUE(lines[at].starts_with("POINTS ")) << lines[at];
    ++at;
    const auto series = [&](std::size_t count, std::vector<double>& out) {
        while (out.size() < count && at < lines.size()) {
            const auto t = tokens_of(lines[at++]);
            EXPECT_TRUE(!t.empty() && t.size() <= 6) << "line " << at << ": " << t.size();
            for (const auto& v : t)
                out.push_back(number(v));
        }
        EXPECT_EQ(out.size(), count) << "a series ending at line " << at;
    };
    while (at + 1 < lines.size()) {
        Point p{tokens_of(lines[at]), tokens_of(lines[at + 1]), {}, {}};
        EXPECT_EQ(p.place.size(), place_fields) << "line " << at + 1;
        if (p.slip.size() != 7U) {
            ADD_FAILURE() << "line " << at + 2 << ": " << lines[at + 1];
            break;
        }
        at += 2;
        series(std::stoul(p.slip[2]), p.sr1);
        series(std::stoul(p.slip[4]), p.sr2);
        EXPECT_EQ(p.slip[6], "0") << "u3 is never written";
        points.push_back(std::move(p));
    }
    EXPECT_EQ(at, lines.size());
    return points;
}

TEST(SrfExport, HeaderDescribesThePlaneAroundTheHypocentre) {
    const SmallModel m = finite_small_model();
    const auto lines = lines_of(srf_text(m, {}));
    ASSERT_GT(lines.size(), 5U);
    EXPECT_EQ(lines[0], "2.0");
    EXPECT_EQ(lines[1], "PLANE 1");
    // The top centre: the hypocentre W1 L2 is the middle column, so it lies
    // straight up dip, 1 km in the plane, cos 30 km north of the hypocentre
    // on a fault striking east (Vincenty's direct formula, tests/support/vincenty_direct.py).
    const auto plane = tokens_of(lines[2]);
    ASSERT_EQ(plane.size(), 6U);
    EXPECT_NEAR(number(plane[0]), 20.0, 1e-12);
    EXPECT_NEAR(number(plane[1]), 10.007829696221519, 1e-10);
    // 3 columns by 2 rows of 1 km x 2 km: 3 km long, 4 km wide.
    EXPECT_EQ(plane[2] + " " + plane[3] + " " + plane[4] + " " + plane[5], "3 2 3 4");
    // Strike, dip, top 1 km; the hypocentre 0 km along strike from the top
    // centre and half a row, 1 km, down dip.
    EXPECT_EQ(lines[3], "90 30 1 0 1");
    EXPECT_EQ(lines[4], "POINTS 6");
}

TEST(SrfExport, EachPointAtItsSubfaultsCentreAlongStrikeFirst) {
    const SmallModel m = finite_small_model();
    for (SrfSlip slip : {SrfSlip::two_components, SrfSlip::one_component}) {
        const auto points = read_points(lines_of(srf_text(m, {.slip = slip})));
        ASSERT_EQ(points.size(), 6U);
        for (std::int32_t k = 0; k < 6; ++k) {
            const std::int32_t iw = k / 3 + 1;
            const std::int32_t il = k % 3 + 1;
            const auto& t = points[static_cast<std::size_t>(k)].place;
            const auto& p = m.fault.position(il, iw);
            EXPECT_EQ(number(t[0]), p.longitude_deg) << "W" << iw << " L" << il;
            EXPECT_EQ(number(t[1]), p.latitude_deg) << "W" << iw << " L" << il;
            // Centres 1.5 and 2.5 km down; 2e6 m2 in cm2; TINIT window 1's
            // 0.5 s, the start (0) for W2 L1, which never slips; one sample
            // interval; 3.2 km/s in cm/s; no density given, so the one that
            // makes DEN x VS^2 the row's rigidity: 2e10 and 3e10 Pa over
            // (3200 m/s)^2, in g/cm3.
            const std::string rest =
                t[2] + " " + t[3] + " " + t[4] + " " + t[5] + " " + t[6] + " " + t[7] + " " + t[8];
            const std::string expected = iw == 1   ? "1.5 90 30 2e+10 0.5 0.5 320000"
                                         : il == 1 ? "2.5 90 30 2e+10 0 0.5 320000"
                                                   : "2.5 90 30 2e+10 0.5 0.5 320000";
            EXPECT_EQ(rest, expected) << "W" << iw << " L" << il;
            EXPECT_DOUBLE_EQ(number(t[9]), iw == 1 ? 1.953125 : 2.9296875);
        }
    }
}

// One point's slip: RAKE SLIP1 NT1 SLIP2 NT2 and the series' leading values
// (the rest are zero), in cm and cm/s: u * 100 / 0.5 s.
struct PointCase {
    std::string name;
    SrfSlip slip;
    std::int32_t w;
    std::int32_t l;
    double rake;
    double slip1;
    std::size_t nt1;
    double slip2;
    std::size_t nt2;
    std::vector<double> sr1;
    std::vector<double> sr2;
};

void PrintTo(const PointCase& c, std::ostream* os) {
    *os << c.name;
}

class SrfPoint : public ::testing::TestWithParam<PointCase> {};

TEST_P(SrfPoint, HoldsTheSlipWorkedOutByHand) {
    const PointCase& c = GetParam();
    const auto points = read_points(lines_of(srf_text(finite_small_model(), {.slip = c.slip})));
    ASSERT_EQ(points.size(), 6U);
    const Point& p = points[static_cast<std::size_t>((c.w - 1) * 3 + c.l - 1)];
    // The arctangents' last bits are the library's.
    EXPECT_NEAR(number(p.slip[0]), c.rake, 1e-12);
    EXPECT_NEAR(number(p.slip[1]), c.slip1, 1e-12);
    EXPECT_EQ(p.sr1.size(), c.nt1);
    EXPECT_NEAR(number(p.slip[3]), c.slip2, 1e-12);
    EXPECT_EQ(p.sr2.size(), c.nt2);
    for (const auto& [got, want] : {std::pair{&p.sr1, &c.sr1}, std::pair{&p.sr2, &c.sr2}}) {
        ASSERT_EQ(got->size(), want->size());
        for (std::size_t i = 0; i < got->size(); ++i)
            EXPECT_NEAR((*got)[i], (*want)[i], 1e-12) << "window " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    SrfExport, SrfPoint,
    ::testing::Values(
        PointCase{"Along35", SrfSlip::two_components, 1, 1, 35, 100, 1, 0, 0, {200}, {}},
        // u35 is zero in every window: no series. Every series runs from
        // the point's first window with slip to its own last.
        PointCase{"Along125Only", SrfSlip::two_components, 1, 2, 35, 0, 0, 300, 1, {}, {600}},
        PointCase{
            "BothComponents", SrfSlip::two_components, 1, 3, 35, 150, 1, 200, 1, {300}, {400}},
        PointCase{"NoSlipNoSeries", SrfSlip::two_components, 2, 1, 35, 0, 0, 0, 0, {}, {}},
        // 1 m back, then 3 m forward: the series keeps both signs and adds
        // up to the net 2 m.
        PointCase{
            "BackThenForward", SrfSlip::two_components, 2, 2, 35, 200, 2, 0, 0, {-200, 600}, {}},
        PointCase{"ComponentsInDifferentWindows",
                  SrfSlip::two_components,
                  2,
                  3,
                  35,
                  10,
                  2,
                  50,
                  1,
                  {0, 20},
                  {100}},
        PointCase{"OneAlong35", SrfSlip::one_component, 1, 1, 35, 100, 1, 0, 0, {200}, {}},
        PointCase{"OneTurnedTo125", SrfSlip::one_component, 1, 2, 125, 300, 1, 0, 0, {600}, {}},
        // 1.5 cos + 2 sin of atan2(2, 1.5): 0.9 + 1.6 = 2.5 m.
        PointCase{
            "OneBetween", SrfSlip::one_component, 1, 3, 88.13010235415598, 250, 1, 0, 0, {500}, {}},
        // No slip of its own: the model's moment-weighted mean rake, the
        // direction of (2e10 * 2.5 + 3e10 * 2.1, 2e10 * 5 + 3e10 * 0.5).
        PointCase{
            "OneNoSlip", SrfSlip::one_component, 2, 1, 80.502581666721028, 0, 0, 0, 0, {}, {}},
        PointCase{"OneBackThenForwardKeepsItsSigns",
                  SrfSlip::one_component,
                  2,
                  2,
                  35,
                  200,
                  2,
                  0,
                  0,
                  {-200, 600},
                  {}},
        // Final slip (0.1, 0.5) at 78.69 degrees from 35: window 1's 0.5 m
        // along 125 gives 0.5 sin, window 2's 0.1 m along 35 gives 0.1 cos.
        PointCase{"OneProjectedOnTheFinalRake",
                  SrfSlip::one_component,
                  2,
                  3,
                  113.69006752597979,
                  50.99019513592785,
                  2,
                  0,
                  0,
                  {98.05806756909202, 3.92232270276368},
                  {}}),
    [](const auto& info) { return info.param.name; });

TEST(SrfExport, SeriesAddUpToTheSlipAndSlipsToTheFinalSlipsMoment) {
    const SmallModel m = finite_small_model();
    const auto& terms = m.fault.moment_terms;
    for (SrfSlip slip : {SrfSlip::two_components, SrfSlip::one_component}) {
        const auto points = read_points(lines_of(srf_text(m, {.slip = slip})));
        ASSERT_EQ(points.size(), 6U);
        double moment = 0.0;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const Point& p = points[k];
            const double dt = number(p.place[7]);
            for (const auto& [series, total] :
                 {std::pair{&p.sr1, number(p.slip[1])}, std::pair{&p.sr2, number(p.slip[3])}}) {
                double sum = 0.0;
                for (double v : *series)
                    sum += v * dt;
                EXPECT_NEAR(sum, total, 1e-12 * std::abs(total)) << "point " << k + 1;
            }
            // mu * AREA * sqrt(SLIP1^2 + SLIP2^2), from cm2 and cm.
            moment += terms.rigidity_pa[k / 3] * number(p.place[5]) * 1e-4 *
                      std::hypot(number(p.slip[1]), number(p.slip[3])) * 1e-2;
        }
        EXPECT_NEAR(moment, 4.1059411708155674e17, 1e3);
        EXPECT_DOUBLE_EQ(moment, m.fault.moments.final_slip_moment_nm);
    }
}

TEST(SrfExport, LayoutThatStrictReadersNeed) {
    const SmallModel m = finite_small_model();
    for (SrfSlip slip : {SrfSlip::two_components, SrfSlip::one_component}) {
        const std::string text = srf_text(m, {.slip = slip});
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        const auto lines = lines_of(text);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            // Single blanks between fields, none at either end, no CR, no
            // comment lines (some readers want PLANE right after 2.0).
            EXPECT_FALSE(line.empty() || line.front() == ' ' || line.back() == ' ' ||
                         line.find("  ") != std::string::npos ||
                         line.find('\r') != std::string::npos || line.front() == '#')
                << "line " << i + 1 << ": '" << line << "'";
            // instaseis starts at the first line that holds POINTS.
            if (line.find("POINTS") != std::string::npos) {
                EXPECT_EQ(i, 4U);
            }
        }
    }
}

// The variants for strict readers change only what they name: the version
// line and VS DEN (1.0), the PLANE block (none, or on one line). Every
// point's place, slip and series stay those of the default layout, value
// for value.
struct LayoutCase {
    const char* name;
    SrfLayout layout;
    const char* version_line;
    std::size_t place_fields;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class SrfLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SrfLayouts, ChangeOnlyWhatTheyName) {
    const LayoutCase& c = GetParam();
    const SmallModel m = finite_small_model();
    const auto reference = lines_of(srf_text(m, {.slip = c.layout.slip}));
    const auto lines = lines_of(srf_text(m, c.layout));
    ASSERT_GT(lines.size(), 5U);
    EXPECT_EQ(lines[0], c.version_line);
    switch (c.layout.plane) {
        case SrfPlane::two_lines:
            EXPECT_EQ(std::vector(lines.begin() + 1, lines.begin() + 5),
                      std::vector(reference.begin() + 1, reference.begin() + 5));
            break;
        case SrfPlane::one_line:
            // The segment's two lines joined, POINTS right after.
            EXPECT_EQ(lines[1], "PLANE 1");
            EXPECT_EQ(lines[2], reference[2] + " " + reference[3]);
            EXPECT_EQ(lines[3], "POINTS 6");
            break;
        case SrfPlane::none:
            // POINTS right after the version line.
            EXPECT_EQ(lines[1], "POINTS 6");
            EXPECT_EQ(lines.size() + 3, reference.size());
            break;
    }
    const auto points = read_points(lines);
    const auto expected = read_points(reference);
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        SCOPED_TRACE("point " + std::to_string(k + 1));
        ASSERT_EQ(points[k].place.size(), c.place_fields);
        EXPECT_EQ(points[k].place, std::vector(expected[k].place.begin(),
                                               expected[k].place.begin() + c.place_fields));
        EXPECT_EQ(points[k].slip, expected[k].slip);
        EXPECT_EQ(points[k].sr1, expected[k].sr1);
        EXPECT_EQ(points[k].sr2, expected[k].sr2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SrfExport, SrfLayouts,
    ::testing::Values(LayoutCase{"Version1", {.version = SrfVersion::v1_0}, "1.0", 8},
                      LayoutCase{"NoPlane", {.plane = SrfPlane::none}, "2.0", 10},
                      LayoutCase{"PlaneOnOneLine", {.plane = SrfPlane::one_line}, "2.0", 10},
                      LayoutCase{"Version1NoPlaneOneComponent",
                                 {.slip = SrfSlip::one_component,
                                  .version = SrfVersion::v1_0,
                                  .plane = SrfPlane::none},
                                 "1.0",
                                 8}),
    [](const auto& info) { return std::string(info.param.name); });

// A point's series begin at its rupture time, TINIT, and end at the last
// window with slip; padded, they gain a 0 at each end and TINIT moves one
// sample earlier. W1 L1 of the finite model, moved to slip 0.5 m in window
// 3 and 1.5 m in window 5 along 35 (0.5 s a sample: 100 and 300 cm/s),
// and 0.25 m along 125 in window 4 (50 cm/s).
struct OnsetCase {
    const char* name;
    SrfLayout layout;
    const char* tinit;
    std::vector<double> sr1;
    std::vector<double> sr2;
};

void PrintTo(const OnsetCase& c, std::ostream* os) {
    *os << c.name;
}

class SrfOnset : public ::testing::TestWithParam<OnsetCase> {};

TEST_P(SrfOnset, SeriesRunFromTheRuptureTimeToTheLastSlip) {
    const OnsetCase& c = GetParam();
    SmallModel m = finite_small_model();
    auto& model = m.model;
    model.slip1(1, 1, 1) = 0.0;
    model.slip1(3, 1, 1) = 0.5;
    model.slip2(4, 1, 1) = 0.25;
    model.slip1(5, 1, 1) = 1.5;
    const auto points = read_points(lines_of(srf_text(m, c.layout)));
    ASSERT_EQ(points.size(), 6U);
    const Point& p = points[0];
    // Window 3 ends at 1.5 s.
    EXPECT_EQ(p.place[6], c.tinit);
    ASSERT_EQ(p.sr1.size(), c.sr1.size());
    for (std::size_t i = 0; i < p.sr1.size(); ++i)
        EXPECT_NEAR(p.sr1[i], c.sr1[i], 1e-12) << "SR1 " << i + 1;
    EXPECT_EQ(p.sr2, c.sr2);
    // The sums still give SLIP1 and SLIP2, and the trapezoid of a padded
    // series (as SeisSol integrates it) too.
    double sum1 = 0.0;
    for (double v : p.sr1)
        sum1 += v * 0.5;
    EXPECT_DOUBLE_EQ(sum1, number(p.slip[1]));
    if (c.layout.padded) {
        EXPECT_EQ(p.sr1.front(), 0.0);
        EXPECT_EQ(p.sr1.back(), 0.0);
    }
    // W2 L1 never slips, padded or not.
    EXPECT_EQ(points[3].place[6], "0");
    EXPECT_EQ(points[3].slip[2] + " " + points[3].slip[4], "0 0");
}

INSTANTIATE_TEST_SUITE_P(
    SrfExport, SrfOnset,
    ::testing::Values(
        // u2 ends a window before u1 and starts with the point, at window 3.
        OnsetCase{"TwoComponents", {}, "1.5", {100, 0, 300}, {0, 50}},
        OnsetCase{"Padded", {.padded = true}, "1", {0, 100, 0, 300, 0}, {0, 0, 50, 0}},
        // Along the final rake, the direction of (2, 0.25) from 35: each
        // window projected on it.
        OnsetCase{"OneComponent",
                  {.slip = SrfSlip::one_component},
                  "1.5",
                  {100 * 0.99227787671366763, 50 * 0.12403473458920845, 300 * 0.99227787671366763},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A format without a word for infinity: a slip that is not finite is
// refused, naming where, not written as "inf" for some reader to take.
TEST(SrfExport, RefusesValuesThatAreNotFinite) {
    // small_model(): W2 L2's window 1 is infinite along 35.
    const SmallModel m = rate::testing::small_model();
    rate::testing::PieceSink sink;
    const rate::inspect::Outcome outcome = rate::inspect::write_srf(m.model, m.fault, {}, sink);
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.why(), "SRF: W2 L2: the slip of window 1 is not finite (u1 inf, u2 0)");
    EXPECT_EQ(sink.text, "");
}

TEST(SrfExport, StopsWhereTheWriterGivesUp) {
    // About 110 kB: two pieces.
    const SmallModel m = rate::testing::zero_example_model();
    rate::testing::PieceSink whole;
    ASSERT_TRUE(rate::inspect::write_srf(m.model, m.fault, {}, whole).ok());
    ASSERT_GE(whole.calls, 2U);
    EXPECT_EQ(lines_of(whole.text).size(), 5U + 2U * 946U);

    rate::testing::PieceSink refusing(2);
    EXPECT_FALSE(rate::inspect::write_srf(m.model, m.fault, {}, refusing).ok());
    EXPECT_EQ(refusing.calls, 2U);
    EXPECT_FALSE(refusing.text.empty());
    EXPECT_TRUE(whole.text.starts_with(refusing.text));
}

}  // namespace
