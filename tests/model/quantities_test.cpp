// The model's quantities on grids small enough to work out by hand, filled
// the way a rate file fills them.

#include "model/quantities.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <ostream>
#include <rate/grid.hpp>
#include <string>
#include <vector>

#include "model/fault_description.hpp"
#include "model/rock.hpp"
#include "model/window_statistics.hpp"
#include "read/rate_file_model.hpp"

namespace {

using rate::Grid;
using rate::inspect::DepthProfile;
using rate::inspect::FaultGeometry;
using rate::inspect::final_slip;
using rate::inspect::KinematicModel;

Grid grid_of(rate::GridShape shape) {
    return Grid::allocate(shape).value();
}

KinematicModel model_of(const Grid& grid) {
    return rate::inspect::rate_file_model(grid, "test");
}

TEST(Model, WindowNTakesSampleNPlusOneHalved) {
    Grid g = grid_of({1, 2});
    g.slp35(5, 2, 1) = 3.0;
    g.slp125(5, 2, 1) = -8.0;
    const KinematicModel m = model_of(g);
    EXPECT_EQ(m.windows(), 47);
    EXPECT_EQ(m.rake1(2, 1), 35.0);
    const auto u4 = rate::inspect::component_slip(m, 4, 2, 1);
    EXPECT_EQ(u4.u1_m, 1.5);
    EXPECT_EQ(u4.u2_m, -4.0);
    const auto u5 = rate::inspect::component_slip(m, 5, 2, 1);
    EXPECT_EQ(u5.u1_m, 0.0);
    EXPECT_EQ(u5.u2_m, 0.0);
    EXPECT_EQ(rate::inspect::component_slip(m, 4, 1, 1).u1_m, 0.0);
}

TEST(Model, TheTablesSlipIsTheLengthOfTheComponents) {
    // Halving is exact, so the converter's sqrt(s35^2 + s125^2) / 2 and the
    // length of (u35, u125) agree to the last bit.
    Grid g = grid_of({2, 3});
    const double values[][2] = {{3.0, 4.0}, {-0.1, 0.7}, {1e-3, -2.5},
                                {0.0, 6.0}, {7.3, 0.0},  {-1.1, -1.3}};
    for (int i = 0; i < 6; ++i) {
        g.slp35(2, i % 3 + 1, i / 3 + 1) = values[i][0];
        g.slp125(2, i % 3 + 1, i / 3 + 1) = values[i][1];
    }
    const auto windows = rate::inspect::rate_file_tables(g);
    const KinematicModel m = model_of(g);
    for (std::int32_t iw = 1; iw <= 2; ++iw) {
        for (std::int32_t il = 1; il <= 3; ++il) {
            EXPECT_EQ(windows[0].slip(il, iw), rate::inspect::window_slip_m(m, 1, il, iw))
                << "W" << iw << " L" << il;
        }
    }
}

TEST(Model, FinalSlipOfAOneByTwoGrid) {
    Grid g = grid_of({1, 2});
    // L1 turns: window 1 slips 1 m along 35 (s35 2), window 2 1 m along 35
    // and 2 m along -55 (s125 -4). U35 = 2, U125 = -2: sqrt 8 along 35 - 45.
    g.slp35(2, 1, 1) = 2.0;
    g.slp35(3, 1, 1) = 2.0;
    g.slp125(3, 1, 1) = -4.0;
    // L2 points backwards: window 1 gives U35 = -3, window 47 (sample 48)
    // U125 = 4; samples 1 and 49 reach no window. Slip 5, rake
    // 35 + atan2(4, -3) = 35 + 126.8698976, where the tables' one-argument
    // arctangent would say 35 - 53.13.
    g.slp35(2, 2, 1) = -6.0;
    g.slp125(48, 2, 1) = 8.0;
    g.slp35(1, 2, 1) = 100.0;
    g.slp125(49, 2, 1) = 100.0;

    const KinematicModel m = model_of(g);
    const auto l1 = final_slip(m, 1, 1);
    const auto u1 = rate::inspect::total_component_slip(m, 1, 1);
    EXPECT_EQ(u1.u1_m, 2.0);
    EXPECT_EQ(u1.u2_m, -2.0);
    EXPECT_DOUBLE_EQ(l1.slip_m, 2.8284271247461903);
    EXPECT_DOUBLE_EQ(l1.rake_deg, -10.0);
    const auto l2 = final_slip(m, 2, 1);
    EXPECT_EQ(l2.slip_m, 5.0);
    EXPECT_DOUBLE_EQ(l2.rake_deg, 161.86989764584402);
}

TEST(Model, FinalSlipTableHoldsEverySubfaultsFinalSlip) {
    Grid g = grid_of({2, 2});
    g.slp35(2, 1, 1) = 2.0;
    g.slp125(3, 1, 1) = 2.0;
    // Backwards, then forwards again: nothing in the end, rake 35.
    g.slp35(2, 2, 2) = -4.0;
    g.slp35(4, 2, 2) = 4.0;
    const KinematicModel m = model_of(g);
    const auto field = rate::inspect::final_slip_field(m);
    for (std::int32_t iw = 1; iw <= 2; ++iw) {
        for (std::int32_t il = 1; il <= 2; ++il) {
            EXPECT_EQ(field.slip.at(il, iw), final_slip(m, il, iw).slip_m);
            EXPECT_EQ(field.rake.at(il, iw), final_slip(m, il, iw).rake_deg);
        }
    }
    EXPECT_DOUBLE_EQ(field.slip.at(1, 1), std::sqrt(2.0));
    EXPECT_EQ(field.slip.at(2, 2), 0.0);
    EXPECT_EQ(field.rake.at(2, 2), 35.0);
    const auto peak = rate::inspect::peak_final_slip(m);
    EXPECT_EQ(peak.peak.iw, 1);
    EXPECT_EQ(peak.peak.il, 1);
    EXPECT_DOUBLE_EQ(peak.rake_deg, 80.0);
}

struct RakeCase {
    std::string name;
    double u35;
    double u125;
    double rake_deg;
};

void PrintTo(const RakeCase& c, std::ostream* os) {
    *os << c.name;
}

class FinalRake : public ::testing::TestWithParam<RakeCase> {};

TEST_P(FinalRake, TellsBackwardsFromForwardsWithinMinus180To180) {
    const RakeCase& c = GetParam();
    Grid g = grid_of({1, 1});
    g.slp35(2, 1, 1) = 2.0 * c.u35;
    g.slp125(2, 1, 1) = 2.0 * c.u125;
    EXPECT_DOUBLE_EQ(final_slip(model_of(g), 1, 1).rake_deg, c.rake_deg);
}

INSTANTIATE_TEST_SUITE_P(
    Model, FinalRake,
    ::testing::Values(RakeCase{"Along35", 1.0, 0.0, 35.0}, RakeCase{"Along125", 0.0, 1.0, 125.0},
                      RakeCase{"AlongMinus55", 0.0, -1.0, -55.0},
                      RakeCase{"Between", 1.0, 1.0, 80.0},
                      RakeCase{"BackwardsAndUp", -1.0, 1.0, 170.0},
                      RakeCase{"BackwardsAndDown", -1.0, -1.0, -100.0},
                      // 35 + 180 = 215 folds to -145, the lower open end's side.
                      RakeCase{"Backwards", -1.0, 0.0, -145.0},
                      // Just above backwards is just short of 215, which folds to just below -145.
                      RakeCase{"BackwardsJustUp", -1.0, 1e-9, -145.0 - 180.0 * 1e-9 / M_PI},
                      RakeCase{"BackwardsJustDown", -1.0, -1e-9, -145.0 + 180.0 * 1e-9 / M_PI},
                      // atan2(0, 0) is 0: no slip keeps the components' frame.
                      RakeCase{"NoSlip", 0.0, 0.0, 35.0}),
    [](const auto& info) { return info.param.name; });

TEST(Model, TimeAreaDepthAndMagnitude) {
    KinematicModel m(rate::GridShape{1, 1}, 47, 35.0);
    EXPECT_EQ(rate::inspect::window_time_s(m, 1, 0.5), 0.5);
    EXPECT_EQ(rate::inspect::window_time_s(m, 47, 0.5), 23.5);
    m.start_time_s = 10.0;
    EXPECT_EQ(rate::inspect::window_time_s(m, 1, 0.5), 10.5);
    EXPECT_EQ(rate::inspect::subfault_area_m2(2.0, 1.5), 3.0e6);
    const FaultGeometry vertical{{3, 1}, 0.0, 90.0, 1.0, 2.0, 0.5};
    EXPECT_EQ(rate::inspect::centre_depth_km(vertical, 1), 1.5);
    EXPECT_EQ(rate::inspect::centre_depth_km(vertical, 3), 5.5);
    // Hanks and Kanamori: M0 = 10^(1.5 Mw + 9.1) N m.
    EXPECT_DOUBLE_EQ(rate::inspect::moment_magnitude(std::pow(10.0, 18.1)), 6.0);
    EXPECT_DOUBLE_EQ(rate::inspect::moment_magnitude(std::pow(10.0, 19.6)), 7.0);
}

TEST(Model, MomentWithTwoDepthLayers) {
    // Two rows of two 1 km x 2 km subfaults (area 2e6 m2) dipping 30 degrees
    // from 1 km: centres at 1 + 0.5 * 2 * 0.5 = 1.5 km and 2.5 km, so row W1
    // lies in the 2e10 Pa layer (to 2 km) and W2 in the 3e10 Pa one.
    const FaultGeometry geometry{{2, 2}, 0.0, 30.0, 1.0, 2.0, 1.0};
    const auto rigidity = DepthProfile::layered({{2.0, 2.0e10}, {10.0, 3.0e10}});
    const auto terms = rate::inspect::moment_terms(geometry, rigidity);
    EXPECT_EQ(terms.area_m2, 2.0e6);
    EXPECT_EQ(terms.rigidity_pa, (std::vector<double>{2.0e10, 3.0e10}));

    Grid g = grid_of({2, 2});
    g.slp35(2, 1, 1) = 2.0;  // window 1: W1 L1 slips 1 m
    g.slp35(2, 1, 2) = 3.0;  //           W2 L1 slips 2.5 m (3, 4)
    g.slp125(2, 1, 2) = 4.0;
    g.slp35(2, 2, 2) = 2.0;  //           W2 L2 slips 1 m
    g.slp35(3, 1, 2) = 1.0;  // window 2: W2 L1 slips 0.5 m along 35
    // Window 1: 2e10 * 2e6 * 1 + 3e10 * 2e6 * (2.5 + 1) = 4e16 + 2.1e17.
    // Window 2: 3e10 * 2e6 * 0.5 = 3e16. M0 = 2.8e17.
    const auto s = rate::inspect::moment_series(model_of(g), terms, 0.5);
    EXPECT_DOUBLE_EQ(s.moment_nm[0], 2.5e17);
    EXPECT_DOUBLE_EQ(s.moment_nm[1], 3.0e16);
    EXPECT_EQ(s.moment_nm[2], 0.0);
    EXPECT_DOUBLE_EQ(s.moment_rate_nm_s[0], 5.0e17);  // per 0.5 s
    EXPECT_DOUBLE_EQ(s.moment_rate_nm_s[1], 6.0e16);
    EXPECT_DOUBLE_EQ(s.cumulative_nm[1], 2.8e17);
    EXPECT_DOUBLE_EQ(s.cumulative_nm[46], 2.8e17);
    EXPECT_DOUBLE_EQ(s.total_nm, 2.8e17);
    EXPECT_DOUBLE_EQ(s.time_s[1], 1.0);
    EXPECT_DOUBLE_EQ(s.mw, 2.0 / 3.0 * (std::log10(2.8e17) - 9.1));
    // W2 L1's final slip is the length of (1.5 + 0.5, 2): sqrt 8 m, less
    // than the 3 m its windows add up to; the others keep theirs.
    EXPECT_DOUBLE_EQ(s.final_slip_moment_nm, 4.0e16 + 6.0e16 * (std::sqrt(8.0) + 1.0));
    const auto peak = rate::inspect::peak_moment_rate(s);
    EXPECT_EQ(peak.window, 1);
    EXPECT_DOUBLE_EQ(peak.rate_nm_s, 5.0e17);
    EXPECT_DOUBLE_EQ(peak.time_s, 0.5);
}

// Window slips of a 2 x 2 fault whose rows lie in layers of 2e10 and 3e10
// Pa (as in MomentWithTwoDepthLayers): W, L, window, u35, u125.
struct Slip {
    std::int32_t w;
    std::int32_t l;
    std::int32_t window;
    double u35;
    double u125;
};

struct MeanRakeCase {
    std::string name;
    std::vector<Slip> slips;
    double rake_deg;
};

void PrintTo(const MeanRakeCase& c, std::ostream* os) {
    *os << c.name;
}

class MomentWeightedRake : public ::testing::TestWithParam<MeanRakeCase> {};

TEST_P(MomentWeightedRake, IsTheDirectionOfTheSummedMomentVectors) {
    const MeanRakeCase& c = GetParam();
    const FaultGeometry geometry{{2, 2}, 0.0, 30.0, 1.0, 2.0, 1.0};
    const auto terms = rate::inspect::moment_terms(
        geometry, DepthProfile::layered({{2.0, 2.0e10}, {10.0, 3.0e10}}));
    Grid g = grid_of({2, 2});
    for (const Slip& s : c.slips) {
        g.slp35(s.window + 1, s.l, s.w) = 2.0 * s.u35;
        g.slp125(s.window + 1, s.l, s.w) = 2.0 * s.u125;
    }
    const double rake = rate::inspect::moment_weighted_rake(model_of(g), terms);
    EXPECT_GT(rake, -180.0);
    EXPECT_LE(rake, 180.0);
    // The same direction, whichever side of 180 the last bit falls.
    EXPECT_NEAR(std::remainder(rake - c.rake_deg, 360.0), 0.0, 1e-9) << rake;
}

INSTANTIATE_TEST_SUITE_P(
    Model, MomentWeightedRake,
    ::testing::Values(
        MeanRakeCase{"NoSlipKeeps35", {}, 35.0},
        // 1 m along 35 at 2e10 Pa, 1 m along 125 at 3e10 Pa: 35 + atan2(3, 2).
        MeanRakeCase{
            "WeightedByRigidity", {{1, 1, 1, 1.0, 0.0}, {2, 1, 1, 0.0, 1.0}}, 91.30993247402022},
        // Rakes of 179 and -179 in one layer: 180, where their plain mean is 0.
        MeanRakeCase{"EitherSideOf180",
                     {{1, 1, 1, -0.8090169943749475, 0.5877852522924731},
                      {1, 2, 1, -0.8290375725550417, 0.5591929034707468}},
                     180.0},
        // 1 m along 35, then 1 m back and 0.5 m along 125: the final slip
        // points along 125, whatever the windows' own rakes.
        MeanRakeCase{"WindowsThatCancel", {{1, 1, 1, 1.0, 0.0}, {1, 1, 2, -1.0, 0.5}}, 125.0}),
    [](const auto& info) { return info.param.name; });

TEST(Model, RowsBelowTheLastLayerHaveNoRigidity) {
    const FaultGeometry geometry{{3, 1}, 0.0, 90.0, 1.0, 2.0, 0.0};  // centres 1, 3, 5 km
    const auto terms =
        rate::inspect::moment_terms(geometry, DepthProfile::layered({{3.0, 1.0}, {4.0, 2.0}}));
    EXPECT_EQ(terms.rigidity_pa[0], 1.0);
    EXPECT_EQ(terms.rigidity_pa[1], 1.0);  // at 3 km exactly: the layer above
    EXPECT_TRUE(std::isnan(terms.rigidity_pa[2]));
}

// Rupture onset of one subfault from its series of component slips (m) in
// windows 1, 2, ...; later windows slip nothing.
struct OnsetCase {
    const char* name;
    std::vector<double> u35;
    std::vector<double> u125;
    double dt;
    double onset;  // NaN: none
};

void PrintTo(const OnsetCase& c, std::ostream* os) {
    *os << c.name;
}

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

const OnsetCase onset_cases[] = {
    // All the slip in window 3 (2 to 3 s): a tenth of the way through it.
    {"slip_in_one_window", {0, 0, 2, 0}, {0, 0, 0, 0}, 1.0, 2.1},
    {"time_scales_with_the_interval", {0, 0, 2, 0}, {0, 0, 0, 0}, 0.25, 0.525},
    {"halfway_through_the_window", {0, 1, 4}, {0, 0, 0}, 2.0, 3.0},
    // 0.3 m reached by window 2, 10 m by window 3: 0.7 of the 9.7 to go.
    {"from_what_was_reached_before", {0.1, 0.2, 9.7}, {0, 0, 0}, 1.0, 2.0 + 0.7 / 9.7},
    // 1 of 10 is exactly the share, at the end of window 1.
    {"exactly_the_share", {1, 9}, {0, 0}, 0.5, 0.5},
    {"both_components", {0, 0.3}, {0, 0.4}, 1.0, 1.1},
    // Slip that goes back and forth: the sum of lengths would reach 10 %
    // in window 2, the vector sum only in window 3, from 0.
    {"vector_sum_not_sum_of_lengths", {0.06, -0.06, 1}, {0, 0, 0}, 1.0, 2.1},
    {"backwards_slip_counts_by_length", {-1, -9}, {0, 0}, 1.0, 1.0},
    {"in_the_last_window",
     [] {
         std::vector<double> u(47, 0.0);
         u.back() = 1.0;
         return u;
     }(),
     {},
     1.0,
     46.1},
    {"never_slips", {0, 0, 0}, {0, 0, 0}, 1.0, nan},
    {"slip_undone", {1, -1}, {0, 0}, 1.0, nan},
    {"not_a_number", {nan, 1}, {0, 0}, 1.0, nan},
    {"infinite", {inf, 1}, {0, 0}, 1.0, nan},
};

class RuptureOnset : public ::testing::TestWithParam<OnsetCase> {};

TEST_P(RuptureOnset, IsWhereTheSlipReachedCrossesTenPercent) {
    const OnsetCase& c = GetParam();
    Grid g = grid_of({1, 1});
    for (std::size_t n = 0; n < c.u35.size(); ++n)
        g.slp35(static_cast<std::int32_t>(n + 2), 1, 1) = 2.0 * c.u35[n];
    for (std::size_t n = 0; n < c.u125.size(); ++n)
        g.slp125(static_cast<std::int32_t>(n + 2), 1, 1) = 2.0 * c.u125[n];
    const double onset = rate::inspect::rupture_onset_s(model_of(g), 1, 1, c.dt);
    if (std::isnan(c.onset)) {
        EXPECT_TRUE(std::isnan(onset)) << onset;
    } else {
        EXPECT_NEAR(onset, c.onset, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(Series, RuptureOnset, ::testing::ValuesIn(onset_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A model of another writer's: component 1 along a rake of each subfault's
// own, as an SRF point gives it.
TEST(Model, DirectionsFollowEachSubfaultsOwnRake) {
    KinematicModel m(rate::GridShape{1, 3}, 2, 0.0);
    m.rake1(1, 1) = 170.0;  // 1 m along 170 and 1 m along 260: 215, which is -145
    m.slip1(1, 1, 1) = 1.0;
    m.slip2(1, 1, 1) = 1.0;
    m.rake1(2, 1) = -90.0;  // a normal fault's slip, along component 1
    m.slip1(2, 2, 1) = 2.0;
    m.rake1(3, 1) = 180.0;  // backwards along 180 is 0
    m.slip1(1, 3, 1) = -1.0;
    EXPECT_DOUBLE_EQ(final_slip(m, 1, 1).rake_deg, -145.0);
    EXPECT_DOUBLE_EQ(final_slip(m, 2, 1).rake_deg, -90.0);
    EXPECT_DOUBLE_EQ(final_slip(m, 2, 1).slip_m, 2.0);
    EXPECT_DOUBLE_EQ(final_slip(m, 3, 1).rake_deg, 0.0);
    EXPECT_FALSE(m.uniform_rake1());
    // Turned into one frame before they are summed: 1 m along 0 and 1 m
    // along 90 on equal terms point along 45.
    KinematicModel two(rate::GridShape{1, 2}, 1, 0.0);
    two.rake1(2, 1) = 90.0;
    two.slip1(1, 1, 1) = 1.0;
    two.slip1(1, 2, 1) = 1.0;
    const auto terms = rate::inspect::uniform_moment_terms(3e10, 1e6, 1);
    EXPECT_NEAR(rate::inspect::moment_weighted_rake(two, terms), 45.0, 1e-12);
}

TEST(Model, DirectionOfStaysWithinMinus180To180) {
    EXPECT_EQ(rate::inspect::direction_of(35.0, -1.0, 0.0), -145.0);
    EXPECT_EQ(rate::inspect::direction_of(-170.0, 0.0, -1.0), 100.0);
    EXPECT_EQ(rate::inspect::direction_of(720.0, 1.0, 0.0), 0.0);
    EXPECT_TRUE(std::isnan(rate::inspect::direction_of(35.0, nan, 1.0)));
}

}  // namespace

namespace {

// First and last window with slip in either component, on a row of four
// subfaults: windows given as (window, u1, u2).
struct SpanCase {
    const char* name;
    std::vector<std::array<double, 3>> windows;
    std::int32_t first;
    std::int32_t last;
};

void PrintTo(const SpanCase& c, std::ostream* os) {
    *os << c.name;
}

class SlipSpans : public ::testing::TestWithParam<SpanCase> {};

TEST_P(SlipSpans, RunFromTheFirstWindowWithSlipToTheLast) {
    const SpanCase& c = GetParam();
    KinematicModel m({1, 1}, 47, 35.0);
    for (const auto& [n, u1, u2] : c.windows) {
        m.slip1(static_cast<std::int32_t>(n), 1, 1) = u1;
        m.slip2(static_cast<std::int32_t>(n), 1, 1) = u2;
    }
    const auto span = rate::inspect::slip_span(m, 1, 1);
    EXPECT_EQ(span.first, c.first);
    EXPECT_EQ(span.last, c.last);
    EXPECT_EQ(span.slips(), c.first != 0);
}

const double nan_slip = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Model, SlipSpans,
    ::testing::Values(SpanCase{"Never", {}, 0, 0},
                      // Either component starts it; a still window between counts in.
                      SpanCase{"SecondComponentFirst", {{2, 0, 2}, {3, 1, 0}, {4, -1, 0}}, 2, 4},
                      SpanCase{"OneWindow", {{47, 0.5, 0}}, 47, 47},
                      // Negative zero is no slip; NaN is not a zero.
                      SpanCase{"NegativeZeroIsStill", {{1, -0.0, 0}, {5, 0, 1}}, 5, 5},
                      SpanCase{"NotANumberCounts", {{9, nan_slip, 0}}, 9, 9}),
    [](const auto& info) { return std::string(info.param.name); });

// Shear speed and density for readers that take the rigidity as their
// product: what the description gives, the missing one of the two from the
// rigidity (mu = rho vs^2, in Pa from g/cm3 and km/s).
struct RockCase {
    const char* name;
    const char* toml;
    double vs_km_s;  // NaN: none
    double density_g_cm3;
};

void PrintTo(const RockCase& c, std::ostream* os) {
    *os << c.name;
}

class Rocks : public ::testing::TestWithParam<RockCase> {};

TEST_P(Rocks, GiveTheRigidityTheMomentsUse) {
    const RockCase& c = GetParam();
    const auto parsed = rate::inspect::parse_fault_description(c.toml, "rock.toml");
    ASSERT_TRUE(parsed.description) << parsed.error->message;
    const auto rock = rate::inspect::rock_at(*parsed.description, 7.0);
    for (const auto& [got, want] :
         {std::pair{rock.vs_km_s, c.vs_km_s}, std::pair{rock.density_g_cm3, c.density_g_cm3}}) {
        EXPECT_EQ(got.has_value(), !std::isnan(want));
        if (got.has_value()) {
            EXPECT_DOUBLE_EQ(*got, want);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Model, Rocks,
    ::testing::Values(
        RockCase{"RigidityAlone", "rigidity_pa = 3e10", nan_slip, nan_slip},
        // 3e10 / 2700 = 11111111.1 m2/s2: 3333.33 m/s.
        RockCase{"DensityGivesTheSpeed", "rigidity_pa = 3e10\ndensity_g_cm3 = 2.7",
                 3.3333333333333335, 2.7},
        // 3e10 / 3200^2 kg/m3.
        RockCase{"SpeedGivesTheDensity", "rigidity_pa = 3e10\nvs_km_s = 3.2", 3.2, 2.9296875},
        // Both given stay as given (their product is the rigidity to 1 %, as
        // the description holds it).
        RockCase{"BothStayAsGiven", "rigidity_pa = 3e10\nvs_km_s = 3.5\ndensity_g_cm3 = 2.449", 3.5,
                 2.449},
        // Taken at the depth asked for: 7 km is in the second layer.
        RockCase{"ByDepth",
                 "rigidity = [ { to_depth_km = 5.0, pa = 2e10 }, { to_depth_km = 50.0, pa = "
                 "4.096e10 } ]\nvs_km_s = 3.2",
                 3.2, 4.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Model, RigidityOfShearSpeedAndDensity) {
    EXPECT_DOUBLE_EQ(rate::inspect::rigidity_pa_of(3.5, 2.7), 3.3075e10);
}

}  // namespace
