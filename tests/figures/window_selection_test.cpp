// The snapshots' window choice "A-B:S": what it selects, and where and why
// a malformed one is refused.

#include "figures/window_selection.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using rate::inspect::parse_window_selection;
using rate::inspect::SelectionError;
using rate::inspect::WindowSelection;

struct ParseCase {
    const char* name;
    const char* text;
    WindowSelection selection;  // when accepted
    SelectionError error;
    std::size_t position;  // of the refusal
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name << " \"" << c.text << "\"";
}

constexpr SelectionError ok = SelectionError::none;

// Against 47 windows.
const ParseCase parse_cases[] = {
    {"range_with_step", "1-40:3", {1, 40, 3}, ok, 0},
    {"range", "5-12", {5, 12, 1}, ok, 0},
    {"one_window", "7", {7, 7, 1}, ok, 0},
    {"last_window_alone", "47-47", {47, 47, 1}, ok, 0},
    {"step_longer_than_range", "3-5:100", {3, 5, 100}, ok, 0},
    // A step beyond int32 cannot overflow; it still selects A alone.
    {"huge_step", "1-2:99999999999", {1, 2, INT32_MAX}, ok, 0},
    {"leading_zeros", "007-010", {7, 10, 1}, ok, 0},
    {"nothing", "", {}, SelectionError::empty, 0},
    {"minus_first", "-5", {}, SelectionError::expected_digit, 0},
    {"blank_first", " 1-5", {}, SelectionError::expected_digit, 0},
    {"letter", "a", {}, SelectionError::expected_digit, 0},
    {"no_last", "5-", {}, SelectionError::expected_digit, 2},
    {"no_step", "1-5:", {}, SelectionError::expected_digit, 4},
    {"plus_for_dash", "5+6", {}, SelectionError::expected_dash, 1},
    {"blank_before_dash", "1 -5", {}, SelectionError::expected_dash, 1},
    {"letter_after_last", "1-5x", {}, SelectionError::expected_colon, 3},
    {"text_after_step", "1-5:2x", {}, SelectionError::trailing, 5},
    {"window_zero", "0-3", {}, SelectionError::out_of_range, 0},
    {"beyond_last_window", "40-48", {}, SelectionError::out_of_range, 3},
    {"beyond_int32", "99999999999", {}, SelectionError::out_of_range, 0},
    {"backwards", "5-3", {}, SelectionError::last_before_first, 2},
    {"zero_step", "1-5:0", {}, SelectionError::zero_step, 4},
};

class WindowSelectionParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(WindowSelectionParse, AcceptsOrSaysWhereAndWhy) {
    const ParseCase& c = GetParam();
    const auto parsed = parse_window_selection(c.text, 47);
    EXPECT_EQ(parsed.error, c.error) << describe(parsed.error);
    if (c.error == ok) {
        ASSERT_TRUE(parsed.selection.has_value());
        EXPECT_EQ(*parsed.selection, c.selection);
    } else {
        EXPECT_FALSE(parsed.selection.has_value());
        EXPECT_EQ(parsed.position, c.position);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, WindowSelectionParse, ::testing::ValuesIn(parse_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowSelection, SelectsFromFirstInStepsUpToLast) {
    using V = std::vector<std::int32_t>;
    EXPECT_EQ(rate::inspect::selected_windows({1, 40, 3}),
              (V{1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37, 40}));
    EXPECT_EQ(rate::inspect::selected_windows({5, 12, 4}), (V{5, 9}));
    // The step added to the last window must not overflow.
    EXPECT_EQ(rate::inspect::selected_windows({INT32_MAX - 1, INT32_MAX, INT32_MAX}),
              (V{INT32_MAX - 1}));
}

// The windows that slip, in at most eleven panels that end on a window shown.
TEST(WindowSelection, DefaultSpansTheWindowsThatSlip) {
    using rate::inspect::default_window_selection;
    const auto slipping = [](std::size_t first, std::size_t last) {
        std::vector<bool> slips(47, false);
        for (std::size_t n = first; n <= last; ++n)
            slips[n - 1] = true;
        return slips;
    };
    EXPECT_EQ(default_window_selection({}), (WindowSelection{1, 1, 1}));
    EXPECT_EQ(default_window_selection({false, false}), (WindowSelection{1, 1, 1}));
    // A quiet window between two that slip is still shown.
    EXPECT_EQ(default_window_selection({false, true, false, true, false}),
              (WindowSelection{2, 4, 1}));
    EXPECT_EQ(default_window_selection(slipping(3, 13)), (WindowSelection{3, 13, 1}));
    // Twelve windows take a step of 2; the last, 14, is not on it.
    EXPECT_EQ(default_window_selection(slipping(3, 14)), (WindowSelection{3, 13, 2}));
    EXPECT_EQ(default_window_selection(slipping(1, 31)), (WindowSelection{1, 31, 3}));
    EXPECT_EQ(default_window_selection(slipping(1, 47)), (WindowSelection{1, 46, 5}));
}

}  // namespace
