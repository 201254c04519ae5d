// The SRF reader on small files written from the format's definition: the
// layouts of 1.0 and 2.0, PLANE on two lines, one or none, points on one
// time axis, and a table of malformed files.

#include "read/srf_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "model/fault_quantities.hpp"
#include "model/positions.hpp"
#include "model/quantities.hpp"
#include "support/exchange_fixtures.hpp"

namespace {

using rate::inspect::KinematicModel;
using rate::inspect::ModelRead;
using rate::testing::expect_problem;
using rate::testing::srf_fixture;
using rate::testing::SrfVariant;
using rate::testing::with_replaced;

// The grid used when a file has no PLANE block. Its 2 x 3 subfaults match the fixture's six
// points, which the test for a 22 x 43 grid shows being counted against the grid.
constexpr rate::GridShape no_plane_grid{2, 3};

KinematicModel read_ok(const std::string& text) {
    return rate::testing::model_or_failure(
        rate::inspect::read_srf(text, "test.srf", no_plane_grid));
}

// A test name and the fixture's layout options. The lambda at the instantiation turns the name
// into gtest's parameter name.
struct Variant {
    const char* name;
    SrfVariant variant;
};

class SrfVariants : public ::testing::TestWithParam<Variant> {};

// The points on one axis of 0.5 s from the earliest TINIT (0.5 s, so
// window n ends at n * 0.5 s): each sample in the window stamped with its
// time, and W2 L2's, which falls between two stamps, shared between them.
TEST_P(SrfVariants, PointsOnOneTimeAxis) {
    const KinematicModel m = read_ok(srf_fixture(GetParam().variant));
    ASSERT_EQ(m.shape().nw, 2);
    ASSERT_EQ(m.shape().nl, 3);
    EXPECT_EQ(m.fault.sample_interval_s, 0.5);
    EXPECT_EQ(m.start_time_s, 0.0);
    // Four windows of 0.5 s on the axis starting at 0, so the last sample falls by 2.0 s.
    ASSERT_EQ(m.windows(), 4);
    struct Slip {
        std::int32_t n, il, iw;
        double u1, u2;
    };
    // Fields are window, L, W, then the two components; the trace prints W before L. For example,
    // {3, 2, 1, 0.5, -0.25} is window 3 of W1 L2.
    const Slip slips[] = {
        {1, 1, 1, 0.0, 0.0}, {2, 1, 1, 0.5, 0.0}, {3, 1, 1, 0.5, 0.0}, {3, 2, 1, 0.5, -0.25},
        {1, 1, 2, 0.5, 0.0}, {3, 1, 2, 0.5, 0.0}, {1, 2, 2, 0.5, 0.0}, {2, 2, 2, 0.5, 0.0},
        {3, 2, 2, 0.0, 0.0}, {4, 3, 2, 0.5, 0.0}, {4, 3, 1, 0.0, 0.0},
    };
    for (const Slip& s : slips) {
        SCOPED_TRACE("window " + std::to_string(s.n) + " W" + std::to_string(s.iw) + " L" +
                     std::to_string(s.il));
        // Exact equality: 0.5, -0.25 and 0 are exact in binary, and the test expects the reader to
        // carry them through unchanged.
        EXPECT_EQ(m.slip1(s.n, s.il, s.iw), s.u1);
        EXPECT_EQ(m.slip2(s.n, s.il, s.iw), s.u2);
    }
    // Each point's components follow its own RAKE.
    EXPECT_EQ(m.rake1(1, 1), 80.0);
    EXPECT_EQ(m.rake1(1, 2), 70.0);
    EXPECT_EQ(m.rake1(3, 2), -100.0);
    EXPECT_NEAR(rate::inspect::final_slip(m, 3, 2).rake_deg, -100.0, 1e-12);
    // W1 L2 slips 0.5 along and -0.25 across its RAKE, which this formula takes as 90.
    // atan2(-0.25, 0.5) is about -26.57 degrees, so the final rake is about 63.43.
    EXPECT_NEAR(rate::inspect::final_slip(m, 2, 1).rake_deg,
                90.0 + std::atan2(-0.25, 0.5) * 180.0 / std::numbers::pi, 1e-12);
    const rate::inspect::FaultDescription& d = m.fault;
    EXPECT_EQ(d.hypocentre_w, 2);
    // Without a PLANE block the reader is expected to place the hypocentre at L1 instead of L2,
    // while W stays 2.
    EXPECT_EQ(d.hypocentre_l, GetParam().variant.plane == SrfVariant::Plane::none ? 1 : 2);
    EXPECT_NEAR(*d.strike_deg, 90.0, 1e-12);
    EXPECT_NEAR(*d.dip_deg, 30.0, 1e-12);
    EXPECT_NEAR(*d.subfault_length_km, 2.0, 1e-6);
    EXPECT_NEAR(*d.subfault_width_km, 2.0, 1e-6);
    EXPECT_NEAR(*d.top_depth_km, 1.5, 1e-6);
    // The hypocentre's centre: what the fixture placed there.
    const rate::inspect::SubfaultPosition want = rate::inspect::subfault_position(
        rate::testing::fixture_geometry(), rate::testing::fixture_hypocentre(), *d.hypocentre_l,
        *d.hypocentre_w);
    EXPECT_NEAR(*d.hypocentre_latitude_deg, want.latitude_deg, 1e-9);
    EXPECT_NEAR(*d.hypocentre_longitude_deg, want.longitude_deg, 1e-9);
    // A version 1.0 file is expected to yield no rigidity at all, while every 2.0 layout yields
    // the two layers' values.
    if (GetParam().variant.version_1) {
        EXPECT_FALSE(d.rigidity_pa);
    } else {
        const rate::inspect::MomentTerms terms = rate::inspect::moment_terms_of(d);
        EXPECT_DOUBLE_EQ(terms.rigidity_pa[0], 2.25e10);
        EXPECT_DOUBLE_EQ(terms.rigidity_pa[1], 3.43e10);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SrfVariants,
    ::testing::Values(Variant{"plane_on_two_lines", {}},
                      Variant{"plane_on_one_line", {false, SrfVariant::Plane::one_line}},
                      Variant{"version_1", {true, SrfVariant::Plane::two_lines}},
                      Variant{"no_plane", {false, SrfVariant::Plane::none}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SrfReader, WithoutPlaneTheGridMustHoldThePoints) {
    const ModelRead read = rate::inspect::read_srf(srf_fixture({false, SrfVariant::Plane::none}),
                                                   "test.srf", rate::GridShape{22, 43});
    // 22 x 43 is 946 points, against the fixture's 6. The report points into the file and tells
    // how to give the grid.
    expect_problem(read, 3, 8,
                   "expected 946 points for a grid of 22 x 43 (no PLANE block: give the grid with "
                   "--grid ROWSxCOLUMNS), got 6");
}

struct Broken {
    const char* name;
    const char* find;  // in the good file
    const char* put;
    std::int64_t line;
    std::int64_t column;
    const char* message;
};

const Broken broken[] = {
    {"version", "2.0\n", "3.0\n", 1, 1, "expected the version, 1.0 or 2.0, got '3.0'"},
    {"several_planes", "PLANE 1", "PLANE 2", 3, 7,
     "a file of 2 planes (PLANE 2): expected one, rate-inspect holding one fault plane"},
    {"a_word_for_a_block", "POINTS 6", "POINT 6", 6, 1, "expected PLANE or POINTS, got 'POINT'"},
    {"count_not_a_number", "80 100 2 0 0 0 0", "80 100 two 0 0 0 0", 8, 8,
     "expected NT1, a whole number from 0, got 'two'"},
    {"tensile_slip", "90 50 1 -25 1 0 0", "90 50 1 -25 1 5 0", 11, 15,
     "expected no tensile slip (SLIP3 0, u3 zero): the model holds the two components in the "
     "fault's plane"},
    {"dip_beyond_vertical", "90 30 1.5 0.0 3.0", "90 95 1.5 0.0 3.0", 5, 4,
     "expected DIP in (0, 90] degrees, got 95"},
    {"points_short", "POINTS 6", "POINTS 7", 25, 1, "expected LON (deg), got the end of the file"},
};

class SrfBroken : public ::testing::TestWithParam<Broken> {};

TEST_P(SrfBroken, SaysWhereAndWhatWasExpected) {
    const Broken& c = GetParam();
    const ModelRead read = rate::inspect::read_srf(with_replaced(srf_fixture({}), c.find, c.put),
                                                   "broken.srf", no_plane_grid);
    expect_problem(read, c.line, c.column, c.message);
    EXPECT_FALSE(read.model);
}

INSTANTIATE_TEST_SUITE_P(Cases, SrfBroken, ::testing::ValuesIn(broken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SrfReader, APointOfAnotherSampleInterval) {
    std::string text = srf_fixture({});
    // W2 L1's DT, after W1 L1 and W1 L2 that slip.
    const std::size_t at = text.find(" 0.5 350000");
    // Replaces the 4 characters " 0.5" with the 5 of " 0.25". Only that point's DT changes, and
    // the rest of its line shifts right by one.
    text.replace(at, 4, " 0.25");
    const ModelRead read = rate::inspect::read_srf(text, "dt.srf", no_plane_grid);
    ASSERT_TRUE(read.problem);
    EXPECT_EQ(read.problem->message,
              "expected DT = 0.5 s, the sample interval of the points before, got 0.25");
}

}  // namespace
