// Rake arrows: each the mean slip vector of its block of subfaults.

#include "figures/rake_arrows.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace rate::inspect;

// Both grids take the same shape and the vectors are moved in, so each must hold one value per
// cell; {1, 3} is one row of three cells.
SlipRakeField map_of(rate::GridShape shape, std::vector<double> slip, std::vector<double> rake) {
    return {{shape, std::move(slip)}, {shape, std::move(rake)}};
}

// A block size of 1 makes each cell its own block. Cell i spans x from i to i + 1, and the single
// row spans y from 0 to 1, so its arrow stands at (i + 0.5, 0.5). A rake of -55 comes back as -55,
// not 305.
TEST(RakeArrows, OneSubfaultPerBlockKeepsItsOwnSlipAndRake) {
    const auto arrows = rake_arrows(map_of({1, 3}, {1, 2, 0.5}, {90, -55, 125}), 1);
    ASSERT_EQ(arrows.size(), 3u);
    const double rakes[] = {90, -55, 125};
    const double slips[] = {1, 2, 0.5};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(arrows[i].slip, slips[i], 1e-12);
        EXPECT_NEAR(arrows[i].rake_deg, rakes[i], 1e-12);
        EXPECT_DOUBLE_EQ(arrows[i].centre.x, i + 0.5);
        EXPECT_DOUBLE_EQ(arrows[i].centre.y, 0.5);
    }
}

// A block of 2 on the 2x2 grid takes all four cells, so there is one arrow at (1, 1). The mean is
// taken over slip vectors: unit vectors at 0, 0, 90 and 90 degrees average to (0.5, 0.5), which
// has length sqrt(0.5) and angle 45.
TEST(RakeArrows, ABlockAveragesItsSlipVectors) {
    struct Case {
        const char* name;
        std::vector<double> slip;
        std::vector<double> rake;
        double mean_slip;
        double mean_rake;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // In not_finite_left_out the three finite members average to 1; counting the NaN as zero would
    // give 0.75. In rake_not_finite_left_out a NaN rake drops its slip of 5 along with it, or the
    // mean would not be 1.
    const Case cases[] = {
        {"half_along_half_up", {1, 1, 1, 1}, {0, 0, 90, 90}, std::sqrt(0.5), 45},
        {"opposite_halves_cancel", {1, 1, 1, 1}, {0, 180, 0, 180}, 0, 0},
        // A member that is not finite is left out, not taken for zero.
        {"not_finite_left_out", {nan, 1, 1, 1}, {90, 90, 90, 90}, 1, 90},
        {"rake_not_finite_left_out", {5, 1, 1, 1}, {nan, 90, 90, 90}, 1, 90},
        {"pointing_back", {2, 2, 2, 2}, {180, 180, 180, 180}, 2, 180},
    };
    for (const Case& c : cases) {
        const auto arrows = rake_arrows(map_of({2, 2}, c.slip, c.rake), 2);
        ASSERT_EQ(arrows.size(), 1u) << c.name;
        EXPECT_NEAR(arrows[0].slip, c.mean_slip, 1e-12) << c.name;
        // Where the vectors cancel, the mean has no direction, so the rake is checked only for a
        // mean slip above zero.
        if (c.mean_slip > 0) {
            EXPECT_NEAR(arrows[0].rake_deg, c.mean_rake, 1e-9) << c.name;
        }
        EXPECT_DOUBLE_EQ(arrows[0].centre.x, 1.0) << c.name;
        EXPECT_DOUBLE_EQ(arrows[0].centre.y, 1.0) << c.name;
    }
    // A block whose every slip is NaN yields no arrow at all, rather than one of zero length.
    const double none[] = {nan, nan, nan, nan};
    EXPECT_TRUE(rake_arrows(map_of({2, 2}, {none, none + 4}, {0, 0, 0, 0}), 2).empty());
}

// On a 3x3 grid with blocks of 2, the last block on each axis holds a single cell spanning 2 to 3,
// so its centre is 2.5, not 3. Arrows come x first: (1, 1), (2.5, 1), (1, 2.5), (2.5, 2.5).
TEST(RakeArrows, BlocksAtTheEdgesStandAtTheCentreOfWhatTheyHold) {
    const auto arrows =
        rake_arrows(map_of({3, 3}, std::vector<double>(9, 1.0), std::vector<double>(9, 0.0)), 2);
    ASSERT_EQ(arrows.size(), 4u);
    const CellPoint centres[] = {{1.0, 1.0}, {2.5, 1.0}, {1.0, 2.5}, {2.5, 2.5}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(arrows[i].centre.x, centres[i].x) << i;
        EXPECT_DOUBLE_EQ(arrows[i].centre.y, centres[i].y) << i;
        EXPECT_DOUBLE_EQ(arrows[i].slip, 1.0) << i;
    }
}

}  // namespace
