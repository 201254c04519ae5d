// Slip and rake of pairs of samples, and which sample a window takes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <rate/slip_rake.hpp>
#include <utility>
#include <vector>

namespace rate {
namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

TEST(SlipRake, PiIsTheNearestDouble) {
    // compute_pi must give exactly the double nearest to pi, which the exact rake values below
    // depend on.
    EXPECT_EQ(compute_pi(), 3.141592653589793);
}

TEST(SlipRake, PairsOfSamples) {
    const double pi = compute_pi();
    struct Pair {
        double s35, s125, slip, rake;
        // Worked rows: (3, 4) gives sqrt(9 + 16) / 2 = 2.5 and atan(4/3) = 53.1301 degrees + 35;
        // (1, -1) gives -45 + 35 = -10; s125 / s35 overflowing to infinity gives 90 + 35 = 125.
        double tolerance;  // of finite values; 0: exact
    } table[] = {
        {1, 0, 0.5, 35, 0},
        {-1, 0, 0.5, 35, 0},
        {1, 1, 0.7071068, 80, 5e-8},
        {1, -1, 0.7071068, -10, 5e-8},
        {-1, 1, 0.7071068, -10, 5e-8},  // no quadrant from the signs
        {3, 4, 2.5, 88.1301024, 5e-8},
        {-3, -4, 2.5, 88.1301024, 5e-8},
        {0, 2, 1, 90, 0},
        {0, -3, 1.5, 90, 0},
        {0, 0, 0, 90, 0},
        {-0.0, 5, 2.5, 90, 0},         // minus zero is zero
        {1e-300, 1e300, inf, 125, 0},  // the sum of squares overflows
        {1e-300, -1e300, inf, -55, 0},
        {1e200, 1e200, inf, 80, 5e-8},
        {4.9e-324, 1, 0.5, 125, 0},  // a subnormal s35 is not zero
    };
    for (const auto& p : table) {
        const double slip = slip_of(p.s35, p.s125);
        const double rake = rake_of(p.s35, p.s125, pi);
        // Equality is tried first so that infinite expectations pass with any tolerance, since inf
        // - inf is NaN.
        auto close = [&](double got, double want) {
            return got == want || std::fabs(got - want) <= p.tolerance;
        };
        EXPECT_PRED2(close, slip, p.slip) << p.s35 << ", " << p.s125;
        EXPECT_PRED2(close, rake, p.rake) << p.s35 << ", " << p.s125;
    }
}

TEST(SlipRake, NotANumber) {
    const double pi = compute_pi();
    EXPECT_TRUE(std::isnan(slip_of(nan, 1)));
    EXPECT_TRUE(std::isnan(rake_of(nan, 1, pi)));
    EXPECT_TRUE(std::isnan(rake_of(1, nan, pi)));
    // rake_of is 90 whenever s35 is zero, and it tests for that before it looks at s125, so a NaN
    // s125 still gives 90.
    EXPECT_EQ(rake_of(0, nan, pi), 90.0);  // the zero test comes first
}

// The order of evaluation is part of the result: atan(q) * 180 / pi + 35,
// each step rounded, differs in the last bit from other groupings.
TEST(SlipRake, RoundsEveryStepInOrder) {
    const double pi = compute_pi();
    unsigned state = 12345;
    for (int i = 0; i < 100000; ++i) {
        // A linear congruential generator with a fixed seed; unsigned arithmetic wraps modulo
        // 2^32, so the cases repeat on every run.
        state = state * 1664525U + 1013904223U;
        // Scales the 32-bit state into [-5, 5).
        const double s35 = (static_cast<double>(state) / 4294967296.0 - 0.5) * 10;
        state = state * 1664525U + 1013904223U;
        const double s125 = (static_cast<double>(state) / 4294967296.0 - 0.5) * 10;
        // volatile makes each intermediate be stored as a double, so the reference rounds at every
        // step in this order and is neither kept at wider precision nor fused.
        volatile double q = s125 / s35;
        volatile double a = std::atan(q);
        volatile double b = a * 180.0;
        volatile double c = b / pi;
        volatile double rake = c + 35.0;
        volatile double sum = s35 * s35;
        volatile double sum2 = s125 * s125;
        volatile double total = sum + sum2;
        volatile double slip = std::sqrt(total) / 2.0;
        // ASSERT stops at the first mismatch; the case index and the seed let it be replayed.
        ASSERT_EQ(rake_of(s35, s125, pi), rake) << "seed 12345, case " << i;
        ASSERT_EQ(slip_of(s35, s125), slip) << "seed 12345, case " << i;
    }
}

TEST(SlipRake, TakesSampleKOfEverySubfault) {
    const GridShape shape{2, 3};
    Grid grid = Grid::allocate(shape).value();
    for (std::int32_t iw = 1; iw <= 2; ++iw) {
        for (std::int32_t il = 1; il <= 3; ++il) {
            for (int s = 1; s <= 49; ++s) {
                // Only sample 7 holds real values and every other sample holds 99, so taking a
                // wrong sample shows; s35 = 3 il and s125 = 4 il give a slip of 2.5 il, e.g. il 2:
                // sqrt(36 + 64) / 2 = 5.
                grid.slp35(s, il, iw) = s == 7 ? 3.0 * il : 99;
                grid.slp125(s, il, iw) = s == 7 ? 4.0 * il * (iw == 2 ? -1 : 1) : 99;
            }
        }
    }
    WindowTables tables = WindowTables::allocate(shape).value();
    compute_slip_rake(grid, 7, compute_pi(), tables);
    for (std::int32_t iw = 1; iw <= 2; ++iw) {
        for (std::int32_t il = 1; il <= 3; ++il) {
            EXPECT_EQ(tables.slip(il, iw), 2.5 * il);
            // The expected rake comes from rake_of itself, since in row 2 the negative s125
            // changes it and only which sample is taken is under test here.
            EXPECT_EQ(tables.rake(il, iw),
                      rake_of(3.0 * il, iw == 2 ? -4.0 * il : 4.0 * il, compute_pi()));
        }
    }
}

// A block of windows in one pass gives every table bit for bit as one window
// per pass does: the converter's first and last blocks, and a short one.
TEST(SlipRake, ABlockOfWindowsIsWindowByWindow) {
    const GridShape shape{3, 4};
    Grid grid = Grid::allocate(shape).value();
    unsigned state = 4242;  // seed
    auto next = [&state] {
        state = state * 1664525U + 1013904223U;
        return state;
    };
    // About one pick in five is one of these special values; the rest fall in [-4, 4).
    const double special[] = {0.0, -0.0, 1e-310, 1e300, -1e300, nan, inf};
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        for (std::int32_t il = 1; il <= shape.nl; ++il) {
            for (std::int32_t k = 1; k <= samples_per_series; ++k) {
                const auto pick = [&] {
                    const unsigned r = next();
                    // The state's low bits choose between special and ordinary values, and bits
                    // from 8 upward choose which special one.
                    return r % 5 == 0 ? special[(r >> 8) % std::size(special)]
                                      : (static_cast<double>(r) / 4294967296.0 - 0.5) * 8;
                };
                grid.slp35(k, il, iw) = pick();
                grid.slp125(k, il, iw) = pick();
            }
        }
    }
    const double pi = compute_pi();
    // The window_block block starting at sample 2, then the block of 15 from 34 and a short block
    // of 7 from 42.
    for (const auto& [first_k, count] :
         {std::pair{2, window_block}, std::pair{34, 15}, std::pair{42, 7}}) {
        std::vector<WindowTables> block;
        for (int j = 0; j < count; ++j)
            block.push_back(WindowTables::allocate(shape).value());
        compute_slip_rake(grid, first_k, pi, block);
        for (int j = 0; j < count; ++j) {
            WindowTables one = WindowTables::allocate(shape).value();
            compute_slip_rake(grid, first_k + j, pi, one);
            for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
                for (std::int32_t il = 1; il <= shape.nl; ++il) {
                    const double a[] = {block[static_cast<std::size_t>(j)].slip(il, iw),
                                        block[static_cast<std::size_t>(j)].rake(il, iw)};
                    const double b[] = {one.slip(il, iw), one.rake(il, iw)};
                    // memcmp compares bits, so a NaN must match a NaN and -0 must match -0, which
                    // == would not check.
                    EXPECT_EQ(std::memcmp(a, b, sizeof a), 0)
                        << "sample " << first_k + j << ", W" << iw << " L" << il << " (seed 4242)";
                }
            }
        }
    }
}

}  // namespace
}  // namespace rate
