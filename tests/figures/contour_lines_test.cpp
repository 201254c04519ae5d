// Lines of equal value between subfault centres, checked on fields whose
// lines are known by hand.

#include "figures/contour_lines.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace rate::inspect;

SubfaultField field(rate::GridShape shape, std::vector<double> values) {
    return {shape, std::move(values)};
}

bool same(CellPoint a, CellPoint b) {
    return std::abs(a.x - b.x) < 1e-12 && std::abs(a.y - b.y) < 1e-12;
}

// The value of each subfault is its column number: lines run down dip.
SubfaultField columns_field() {
    return field({3, 4}, {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4});
}

TEST(ContourLines, LinearFieldGivesAStraightLineWhereTheValueIsReached) {
    struct Case {
        double level;
        double x;  // in cells from the left edge
    };
    // Column il's centre is at il - 0.5; 2.5 lies halfway between columns 2 and 3.
    for (const Case c : {Case{2.5, 2.0}, Case{2.0, 1.5}, Case{3.25, 2.75}}) {
        const std::vector<Segment> segments = contour_segments(columns_field(), c.level);
        ASSERT_EQ(segments.size(), 2u) << c.level;  // one per pair of rows
        for (const Segment& s : segments) {
            EXPECT_DOUBLE_EQ(s.a.x, c.x);
            EXPECT_DOUBLE_EQ(s.b.x, c.x);
            EXPECT_DOUBLE_EQ(std::abs(s.a.y - s.b.y), 1.0);
        }
    }
    EXPECT_TRUE(contour_segments(columns_field(), 0.5).empty());
    EXPECT_TRUE(contour_segments(columns_field(), 4.5).empty());
}

TEST(ContourLines, APeakIsRingedByAClosedLine) {
    const std::vector<Segment> segments =
        contour_segments(field({3, 3}, {0, 0, 0, 0, 1, 0, 0, 0, 0}), 0.5);
    ASSERT_EQ(segments.size(), 4u);
    // Halfway from the peak's centre (1.5, 1.5) to each neighbour's, each twice.
    const CellPoint ring[] = {{1.0, 1.5}, {2.0, 1.5}, {1.5, 1.0}, {1.5, 2.0}};
    for (const CellPoint& p : ring) {
        const auto ends = std::count_if(segments.begin(), segments.end(), [&](const Segment& s) {
            return same(s.a, p) || same(s.b, p);
        });
        EXPECT_EQ(ends, 2) << p.x << "," << p.y;
    }
}

TEST(ContourLines, SaddleFollowsTheMeanOfItsCorners) {
    // Highs at top left and bottom right; the mean is 0.5.
    const SubfaultField saddle = field({2, 2}, {1, 0, 0, 1});
    // At 0.5 the middle counts as high: the lows are cut off, the highs joined.
    const std::vector<Segment> joined = contour_segments(saddle, 0.5);
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_TRUE(same(joined[0].a, {1.0, 0.5}) && same(joined[0].b, {1.5, 1.0}));  // top right
    EXPECT_TRUE(same(joined[1].a, {1.0, 1.5}) && same(joined[1].b, {0.5, 1.0}));  // bottom left
    // At 0.6 the middle is low: the highs are cut off.
    const std::vector<Segment> apart = contour_segments(saddle, 0.6);
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_TRUE(same(apart[0].a, {0.5, 0.9}) && same(apart[0].b, {0.9, 0.5}));  // top left
    EXPECT_TRUE(same(apart[1].a, {1.5, 1.1}) && same(apart[1].b, {1.1, 1.5}));  // bottom right
}

TEST(ContourLines, NoLineThroughAValueThatIsNotFinite) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(contour_segments(field({2, 2}, {1, 0, nan, 1}), 0.5).empty());
    // The squares beside it still have their lines.
    EXPECT_EQ(contour_segments(field({2, 3}, {nan, 0, 1, 0, 0, 1}), 0.5).size(), 1u);
}

}  // namespace
