// Rupture onset: the first window at which the slip reached so far (the
// length of the summed components) is at least 10 % of the final slip.

#include "rupture_onset.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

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

const OnsetCase onset_cases[] = {
    {"slip_in_one_window", {0, 0, 2, 0}, {0, 0, 0, 0}, 1.0, 3.0},
    {"time_is_window_times_interval", {0, 0, 2, 0}, {0, 0, 0, 0}, 0.25, 0.75},
    // 1 of 10 is exactly the share: reaching it counts.
    {"exactly_the_share", {1, 9}, {0, 0}, 0.5, 0.5},
    {"just_below_the_share", {0.99, 9.01}, {0, 0}, 0.5, 1.0},
    {"both_components", {0, 0.3}, {0, 0.4}, 1.0, 2.0},
    // Slip that goes back and forth: the sum of lengths would reach 10 %
    // in window 2, the vector sum only in window 3.
    {"vector_sum_not_sum_of_lengths", {0.06, -0.06, 1}, {0, 0, 0}, 1.0, 3.0},
    {"backwards_slip_counts_by_length", {-1, -9}, {0, 0}, 1.0, 1.0},
    {"never_slips", {0, 0, 0}, {0, 0, 0}, 1.0, nan},
    {"slip_undone", {1, -1}, {0, 0}, 1.0, nan},
    {"not_a_number", {nan, 1}, {0, 0}, 1.0, nan},
    {"infinite", {inf, 1}, {0, 0}, 1.0, nan},
    {"no_windows", {}, {}, 1.0, nan},
    // Only the windows both series hold: the final slip here is 1.
    {"shorter_series_rules", {0, 1, 50}, {0, 0}, 1.0, 2.0},
};

class RuptureOnset : public ::testing::TestWithParam<OnsetCase> {};

TEST_P(RuptureOnset, IsTheFirstWindowReachingTenPercent) {
    const OnsetCase& c = GetParam();
    const double onset = rate::inspect::rupture_onset_s(c.u35, c.u125, c.dt);
    if (std::isnan(c.onset)) {
        EXPECT_TRUE(std::isnan(onset)) << onset;
    } else {
        EXPECT_EQ(onset, c.onset);
    }
}

INSTANTIATE_TEST_SUITE_P(Series, RuptureOnset, ::testing::ValuesIn(onset_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each subfault's series is taken from its own place in every window's map.
TEST(RuptureOnsetField, TakesEachSubfaultsOwnSeries) {
    using rate::inspect::SubfaultValues;
    const rate::GridShape shape{1, 3};
    const std::vector<SubfaultValues> u35 = {{shape, {1, 0, 0}}, {shape, {0, 2, 0}}};
    const std::vector<SubfaultValues> u125 = {{shape, {0, 0, 0}}, {shape, {0, 0, 0}}};
    const SubfaultValues onset = rate::inspect::rupture_onset_field(u35, u125, 2.0);
    ASSERT_EQ(onset.values.size(), 3u);
    EXPECT_EQ(onset.at(1, 1), 2.0);
    EXPECT_EQ(onset.at(1, 2), 4.0);
    EXPECT_TRUE(std::isnan(onset.at(1, 3)));
}

}  // namespace
