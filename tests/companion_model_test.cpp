// The model's quantities against values worked out by hand: the direction a
// slip points in, and each subfault's final slip.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <rate/grid.hpp>

#include "model.hpp"

namespace {

using rate::inspect::direction_of;

struct Direction {
    const char* name;
    double u35;
    double u125;
    double rake;  // deg
};

void PrintTo(const Direction& d, std::ostream* os) {
    *os << d.name;
}

const Direction directions[] = {
    {"along_35", 1.0, 0.0, 35.0},
    {"along_125", 0.0, 1.0, 125.0},
    {"against_125", 0.0, -1.0, -55.0},
    {"between", 1.0, 1.0, 80.0},
    // Where the tables' rake says 35 and 80: 180 degrees off.
    {"against_35", -1.0, 0.0, -145.0},
    {"against_both", -1.0, -1.0, -100.0},
    // 35 + 153.43495 is beyond 180 and comes round to -171.56505.
    {"past_180", -1.0, 0.5, -171.5650512},
    // 35 + 144.62525, still short of 180.
    {"short_of_180", -1.0, 0.71, 179.6252482},
    {"no_slip", 0.0, 0.0, 35.0},
};

class DirectionOf : public ::testing::TestWithParam<Direction> {};

TEST_P(DirectionOf, ASlipOfTwoComponents) {
    const Direction& d = GetParam();
    const double rake = direction_of(d.u35, d.u125);
    EXPECT_NEAR(rake, d.rake, 5e-7);
    EXPECT_GT(rake, -180.0);
    EXPECT_LE(rake, 180.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectionOf, ::testing::ValuesIn(directions),
                         [](const auto& info) { return std::string(info.param.name); });

// W1 L1 slips 1 m along 35 in window 1 and 1 m along 125 in window 2: its
// final slip is sqrt 2 at 80. W1 L2 slips 2 m backwards in window 1 and 2 m
// forwards in window 3: nothing in the end. Samples 1 and 49 reach no window.
TEST(InspectModel, FinalSlipSumsTheComponentsOfTheWindows) {
    rate::Grid grid = rate::Grid::allocate({1, 2}).value();
    grid.slp35(2, 1, 1) = 2.0;
    grid.slp125(3, 1, 1) = 2.0;
    grid.slp35(1, 1, 1) = 100.0;
    grid.slp125(49, 1, 1) = 100.0;
    grid.slp35(2, 2, 1) = -4.0;
    grid.slp35(4, 2, 1) = 4.0;
    const rate::inspect::FinalSlip first = rate::inspect::final_slip(grid, 1, 1);
    EXPECT_NEAR(first.slip, std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(first.rake, 80.0, 1e-12);
    const rate::WindowTables table = rate::inspect::final_slip_table(grid);
    EXPECT_EQ(table.slip(1, 1), first.slip);
    EXPECT_EQ(table.slip(2, 1), 0.0);
    EXPECT_EQ(table.rake(2, 1), 35.0);
}

}  // namespace
