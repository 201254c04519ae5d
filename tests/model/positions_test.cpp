// Subfault positions: GeographicLib's answers pinned against Vincenty's
// direct formula, and the geometry's conventions on a small fault at the
// equator, where a kilometre is a known fraction of a degree.

#include "model/positions.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using rate::inspect::FaultGeometry;
using rate::inspect::HypocentreLocation;
using rate::inspect::subfault_position;

// examples/fault.toml
const FaultGeometry example_geometry{{22, 43}, 312.0, 16.0, 2.0, 2.0, 2.124};
const HypocentreLocation example_hypocentre{14, 11, 38.10, 142.86};

struct Pin {
    std::int32_t w;
    std::int32_t l;
    double latitude_deg;
    double longitude_deg;
};

TEST(Positions, AgreeWithVincentysDirectFormula) {
    // Printed by tests/support/vincenty_direct.py: Vincenty's direct solution on
    // WGS84 (Survey Review, 1975), coded from the paper's equations, from an
    // offset built in east and north components rather than as an azimuth.
    // The hypocentre, the four corners' neighbourhood and the two axes.
    const Pin pins[] = {
        {14, 11, 38.1, 142.86},
        {1, 1, 37.812095945769414, 142.8388709027532},
        {22, 43, 38.58798599275661, 142.43223600240904},
        {14, 43, 38.484536779036645, 142.31489491492889},
        {1, 11, 37.93251423162329, 142.66977262652645},
        {22, 1, 38.082056155520085, 143.14670920973805},
    };
    // The two agree to 2e-12 degree (0.2 micrometre) here; 1e-10 degree is
    // 11 micrometres. A sphere of the mean radius would be off by tens of
    // metres, a flat earth by more.
    const double tolerance_deg = 1e-10;
    for (const Pin& pin : pins) {
        const auto p = subfault_position(example_geometry, example_hypocentre, pin.l, pin.w);
        EXPECT_NEAR(p.latitude_deg, pin.latitude_deg, tolerance_deg)
            << "W" << pin.w << " L" << pin.l;
        EXPECT_NEAR(p.longitude_deg, pin.longitude_deg, tolerance_deg)
            << "W" << pin.w << " L" << pin.l;
    }
}

TEST(Positions, OffsetsAndDepthsByWholeSubfaults) {
    // Hypocentre W14 L11; W1 L1 is 13 rows up dip and 10 columns back.
    const auto p = subfault_position(example_geometry, example_hypocentre, 1, 1);
    EXPECT_EQ(p.along_strike_km, -20.0);
    EXPECT_EQ(p.down_dip_km, -26.0);
    // 2.124 + 0.5 * 2 * sin 16
    EXPECT_NEAR(p.depth_km, 2.3996373558170, 1e-12);
    const auto h = subfault_position(example_geometry, example_hypocentre, 11, 14);
    EXPECT_EQ(h.along_strike_km, 0.0);
    EXPECT_EQ(h.down_dip_km, 0.0);
    EXPECT_NEAR(h.depth_km, 2.124 + 13.5 * 2.0 * std::sin(16.0 * M_PI / 180.0), 1e-12);
    // No distance to go: the hypocentre's own place, to rounding.
    EXPECT_NEAR(h.latitude_deg, 38.10, 1e-13);
    EXPECT_NEAR(h.longitude_deg, 142.86, 1e-13);
    EXPECT_EQ(rate::inspect::subfault_positions(example_geometry, example_hypocentre).size(),
              22U * 43U);
}

TEST(Positions, AnyPointOfThePlaneByItsOffsets) {
    // A subfault's centre by its offsets is the subfault's position.
    const auto p = subfault_position(example_geometry, example_hypocentre, 43, 1);
    const auto q = rate::inspect::plane_position(example_geometry, example_hypocentre, 64.0, -26.0);
    EXPECT_EQ(q.latitude_deg, p.latitude_deg);
    EXPECT_EQ(q.longitude_deg, p.longitude_deg);
    EXPECT_EQ(q.east_km, p.east_km);
    EXPECT_NEAR(q.depth_km, p.depth_km, 1e-12);
    // The top-left corner, 21 km back and 27 km up dip from the hypocentre
    // W14 L11, lies at the top edge's depth; the hypocentre at 0 east, 0 north.
    const auto corner =
        rate::inspect::plane_position(example_geometry, example_hypocentre, -21.0, -27.0);
    EXPECT_NEAR(corner.depth_km, 2.124, 1e-12);
    const auto h = subfault_position(example_geometry, example_hypocentre, 11, 14);
    EXPECT_EQ(h.east_km, 0.0);
    EXPECT_EQ(h.north_km, 0.0);
}

// One subfault of a 3 x 3 fault of 2 km squares, 1 km below the surface at
// its top, whose centre subfault W2 L2 lies at latitude 0, longitude 0.
struct ConventionCase {
    std::string name;
    double strike_deg;
    double dip_deg;
    std::int32_t w;
    std::int32_t l;
    double north_km;  // worked out by hand from the conventions
    double east_km;
};

void PrintTo(const ConventionCase& c, std::ostream* os) {
    *os << c.name;
}

class PositionConventions : public ::testing::TestWithParam<ConventionCase> {};

TEST_P(PositionConventions, PlaceTheSubfaultWhereTheConventionsSay) {
    const ConventionCase& c = GetParam();
    const FaultGeometry g{{3, 3}, c.strike_deg, c.dip_deg, 2.0, 2.0, 1.0};
    const auto p = subfault_position(g, {2, 2, 0.0, 0.0}, c.l, c.w);
    // At the equator on WGS84 one degree is 110.574 km of latitude and
    // 111.320 km of longitude; within 2 km that holds to a few metres.
    EXPECT_NEAR(p.latitude_deg * 110.574, c.north_km, 0.005);
    EXPECT_NEAR(p.longitude_deg * 111.320, c.east_km, 0.005);
    // The same offset in components, as the FSP export writes it.
    EXPECT_NEAR(p.north_km, c.north_km, 1e-7);
    EXPECT_NEAR(p.east_km, c.east_km, 1e-7);
    EXPECT_NEAR(p.depth_km, 1.0 + (c.w - 0.5) * 2.0 * std::sin(c.dip_deg * M_PI / 180.0), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, PositionConventions,
    ::testing::Values(
        // A vertical fault's rows lie straight below one another.
        ConventionCase{"VerticalRowBelow", 0.0, 90.0, 3, 2, 0.0, 0.0},
        ConventionCase{"NextColumnAlongNorthStrike", 0.0, 45.0, 2, 3, 2.0, 0.0},
        // The fault dips to the right of the strike: east of a northward one.
        ConventionCase{"RowBelowDipsRightOfNorthStrike", 0.0, 45.0, 3, 2, 0.0, 1.4142136},
        ConventionCase{"RowBelowDipsRightOfEastStrike", 90.0, 30.0, 3, 2, -1.7320508, 0.0},
        ConventionCase{"RowAboveLiesLeftOfEastStrike", 90.0, 30.0, 1, 2, 1.7320508, 0.0},
        ConventionCase{"ColumnBackAgainstEastStrike", 90.0, 30.0, 2, 1, 0.0, -2.0},
        // 2 km to the south-west along strike, 2 cos 60 = 1 km to the north-west.
        ConventionCase{"DiagonalOfSouthWestStrike", 225.0, 60.0, 3, 3, -0.7071068, -2.1213203}),
    [](const auto& info) { return info.param.name; });

}  // namespace
