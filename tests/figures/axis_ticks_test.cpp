// Tick steps, tick values and the numbers written beside them.

#include "figures/axis_ticks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace rate::inspect;

TEST(AxisTicks, StepsAreOneTwoOrFiveTimesAPowerOfTen) {
    struct Case {
        double given;
        double at_least;  // the smallest step not below `given`
        double at_most;   // the largest value not above `given`
    };
    const Case cases[] = {
        {0.3, 0.5, 0.2},
        // Exact powers of ten, where log10 may round either way.
        {1.0, 1.0, 1.0},
        {1000.0, 1000.0, 1000.0},
        {0.001, 0.001, 0.001},
        {1.0000001, 2.0, 1.0},
        {1.28, 2.0, 1.0},
        {2.5, 5.0, 2.0},
        {4.2, 5.0, 2.0},
        {7.0, 10.0, 5.0},
        {9.99, 10.0, 5.0},
        {0.07, 0.1, 0.05},
        {3.6e18, 5e18, 2e18},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(nice_step_at_least(c.given), c.at_least) << c.given;
        EXPECT_DOUBLE_EQ(nice_value_at_most(c.given), c.at_most) << c.given;
    }
}

TEST(AxisTicks, TicksAreWholeMultiplesWithinTheRange) {
    using V = std::vector<double>;
    EXPECT_EQ(ticks_within(0, 86, 20), (V{0, 20, 40, 60, 80}));
    EXPECT_EQ(ticks_within(2.4, 14.5, 2), (V{4, 6, 8, 10, 12, 14}));
    EXPECT_EQ(ticks_within(-1, 1, 0.5), (V{-1, -0.5, 0, 0.5, 1}));
    // Multiplied, not accumulated: 0.1 added ten times would stop short of 1.
    const V tenths = ticks_within(0, 1, 0.1);
    ASSERT_EQ(tenths.size(), 11u);
    EXPECT_EQ(tenths[3], 3 * 0.1);
    EXPECT_EQ(tenths[10], 10 * 0.1);
    EXPECT_TRUE(ticks_within(0.1, 0.9, 1).empty());
    // A fault dipping 1e-300 degrees spans 2e20 km of depth: the ticks stop
    // at a bound instead of running until memory ends.
    EXPECT_EQ(ticks_within(0, 2e20, 1).size(), static_cast<std::size_t>(most_ticks));
    EXPECT_EQ(ticks_within(-1e300, 1e300, 1e-300).size(), static_cast<std::size_t>(most_ticks));
}

TEST(AxisTicks, LabelsHaveTheStepsDecimals) {
    struct Case {
        double value;
        double step;
        const char* label;
    };
    const Case cases[] = {
        {20, 20, "20"},
        {0.5, 0.5, "0.5"},
        {1, 0.2, "1.0"},
        {0.05, 0.05, "0.05"},
        // 0.30000000000000004, written with the step's decimals.
        {3 * 0.1, 0.1, "0.3"},
        // Never "-0".
        {-0.0, 1, "0"},
        {-1e-17, 0.1, "0.0"},
        {-2, 1, "-2"},
        {1e19, 5e18, "10000000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tick_label(c.value, c.step), c.label) << c.value;
}

TEST(AxisTicks, PowersAndScientificNumbersInSuperscript) {
    EXPECT_EQ(power_of_ten(18), "10¹⁸");
    EXPECT_EQ(power_of_ten(0), "10⁰");
    EXPECT_EQ(power_of_ten(-3), "10⁻³");
    EXPECT_EQ(scientific_text(1.0299e20, 3), "1.03 × 10²⁰");
    // Rounding the mantissa carries into the power.
    EXPECT_EQ(scientific_text(9.996e18, 3), "1.00 × 10¹⁹");
    EXPECT_EQ(scientific_text(-2.5e-3, 2), "-2.5 × 10⁻³");
    EXPECT_EQ(scientific_text(0.0, 3), "0");
}

}  // namespace
