// The grid's memory: arrays of its own or the caller's, and a shape that
// cannot be had is the caller's to handle, not the end of the process.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <rate/grid.hpp>
#include <utility>

// Under AddressSanitizer an allocation it deems too big would end the test;
// here the null result is the behaviour under test.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}

namespace rate {
namespace {

constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();

TEST(Grid, ShapesThatCannotBeHadGiveNothing) {
    struct Case {
        const char* what;
        GridShape shape;
    } table[] = {
        {"no rows", {0, 43}},
        {"no columns", {22, 0}},
        {"negative rows", {-1, 43}},
        {"extents beyond memory's reach", {most, most}},
        {"more memory than there is", {1 << 20, 1 << 20}},
    };
    for (const auto& c : table) {
        EXPECT_FALSE(Grid::allocate(c.shape).has_value()) << c.what;
        EXPECT_FALSE(WindowTables::allocate(c.shape).has_value()) << c.what;
    }
}

TEST(Grid, AllocatedArraysStartAtZeroAndMoveWithTheGrid) {
    Grid grid = Grid::allocate({2, 3}).value();
    EXPECT_EQ(grid.series_elements(), 50U * 4U * 3U);
    EXPECT_EQ(grid.record_elements(), 5U * 4U * 3U);
    // Every element, the spare column, row and sample included.
    for (std::int32_t iw = 1; iw <= 3; ++iw) {
        for (std::int32_t il = 1; il <= 4; ++il) {
            for (std::int32_t k = 1; k <= 50; ++k) {
                ASSERT_EQ(grid.slp35(k, il, iw), 0.0);
                ASSERT_EQ(grid.slp125(k, il, iw), 0.0);
            }
            for (std::int32_t v = 1; v <= 5; ++v) {
                ASSERT_EQ(grid.a1(v, il, iw), 0.0);
                ASSERT_EQ(grid.a2(v, il, iw), 0.0);
            }
        }
    }
    grid.slp125(49, 3, 2) = 7.5;
    Grid moved = std::move(grid);
    EXPECT_EQ(moved.slp125(49, 3, 2), 7.5);
}

TEST(Grid, BorrowedArraysAreTheCallers) {
    constexpr GridShape shape{1, 1};
    double slp35[series_elements(shape)] = {};
    double slp125[series_elements(shape)] = {};
    double a1[record_elements(shape)] = {};
    double a2[record_elements(shape)] = {};
    {
        Grid grid(shape, {slp35, slp125, a1, a2});
        grid.slp35(2, 1, 1) = 1.5;
        grid.a2(5, 1, 1) = -2.0;
    }
    EXPECT_EQ(slp35[1], 1.5);
    EXPECT_EQ(a2[4], -2.0);
}

}  // namespace
}  // namespace rate
