// The step scanner that the warnings of `check` stand on: the extents of the
// items of single steps, worked out by hand, and agreement with the library
// on every seed of the fuzz targets: it follows a grid where the
// library reads one, ends its last step on the line where the library's
// reading ends, and stops at the step where the library stops.

#include <gtest/gtest.h>

#include <filesystem>
#include <rate/byte_source.hpp>
#include <rate/grid.hpp>
#include <rate/rate_file_reader.hpp>
#include <string>
#include <vector>

#include "step_scan.hpp"
#include "test_support.hpp"

namespace {

using rate::inspect::ScanItem;
using rate::inspect::ScanStep;
using rate::inspect::StepScanner;
using Status = StepScanner::Status;

struct Item {
    const char* text;
    int first;
    int count;
};

struct StepCase {
    const char* name;
    const char* text;
    int count;
    Status status;
    std::vector<Item> items;
    const char* rest;  // the discarded text from its first byte other than a blank, or nullptr
    bool slash = false;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

const StepCase steps[] = {
    {"values_on_two_lines",
     " 1.5 2\n 3\n",
     3,
     Status::step,
     {{"1.5", 0, 1}, {"2", 1, 1}, {"3", 2, 1}},
     nullptr},
    {"crlf_and_empty_lines",
     "\r\n\n 1\r\n 2\r\n",
     2,
     Status::step,
     {{"1", 0, 1}, {"2", 1, 1}},
     nullptr},
    {"values_beyond_the_step",
     " 1 2 3 4 5\n",
     3,
     Status::step,
     {{"1", 0, 1}, {"2", 1, 1}, {"3", 2, 1}},
     "4 5"},
    {"letters_after_the_last_value",
     " 5.4935846R-01\n",
     1,
     Status::step,
     {{"5.4935846", 0, 1}},
     "R-01"},
    {"comma_after_the_last_is_its_separator",
     " 1, 2,  \n",
     2,
     Status::step,
     {{"1", 0, 1}, {"2", 1, 1}},
     nullptr},
    {"second_comma_after_the_last", " 1 2,,\n", 2, Status::step, {{"1", 0, 1}, {"2", 1, 1}}, ","},
    {"null_commas", "1,,3\n", 3, Status::step, {{"1", 0, 1}, {",", 1, 1}, {"3", 2, 1}}, nullptr},
    {"signed_null_before_a_comma", " +, 4\n", 2, Status::step, {{"+", 0, 1}, {"4", 1, 1}}, nullptr},
    {"repeat_and_nulls",
     " 3*2.5 2* 7\n",
     6,
     Status::step,
     {{"3*2.5", 0, 3}, {"2*", 3, 2}, {"7", 5, 1}},
     nullptr},
    // The comma belongs to the repetitions that the step drops.
    {"repeat_beyond_the_step", " 12*0, 5\n", 10, Status::step, {{"12*0", 0, 10}}, "5"},
    {"slash_ends_the_step",
     " 1 2 / 4 5\n",
     5,
     Status::step,
     {{"1", 0, 1}, {"2", 1, 1}},
     nullptr,
     true},
    {"points_touching", " 2..8\n", 2, Status::step, {{"2.", 0, 1}, {".8", 1, 1}}, nullptr},
    {"exponent_sign_touching",
     " 1.5-2.0\n",
     2,
     Status::step,
     {{"1.5-2", 0, 1}, {".0", 1, 1}},
     nullptr},
    {"d_exponent", " 1.5d3 -2D-1\n", 2, Status::step, {{"1.5d3", 0, 1}, {"-2D-1", 1, 1}}, nullptr},
    {"last_value_at_the_end_of_the_text",
     " 1 2",
     2,
     Status::step,
     {{"1", 0, 1}, {"2", 1, 1}},
     nullptr},
    {"a_line_consumed_unread", "anything 1 2\n", 0, Status::step, {}, nullptr},
    {"end_of_text_inside_the_step", " 1 2\n", 3, Status::end_of_text, {}, nullptr},
    // The end of the text is seen before the repetitions are given.
    {"repeat_at_the_end_of_the_text", " 1 2*5 ", 3, Status::end_of_text, {}, nullptr},
    {"count_then_a_second_count", " 2*3*4\n", 3, Status::lost, {}, nullptr},
    {"exponent_without_digits", " 1.5E 2\n", 2, Status::lost, {}, nullptr},
    {"letter_where_a_value_is_due", " 1 x\n", 2, Status::lost, {}, nullptr},
};

class ScansAStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(ScansAStep, IntoItsItemsAndTheTextItDiscards) {
    const StepCase& c = GetParam();
    const std::string text = c.text;
    StepScanner scanner(text);
    ScanStep step;
    std::vector<ScanItem> items;
    ASSERT_EQ(scanner.next(c.count, step, items), c.status);
    if (c.status != Status::step) return;
    std::vector<std::string> got;
    for (const ScanItem& item : items) {
        got.push_back(text.substr(static_cast<std::size_t>(item.begin),
                                  static_cast<std::size_t>(item.end - item.begin)) +
                      " " + std::to_string(item.first) + "+" + std::to_string(item.count));
    }
    std::vector<std::string> wanted;
    for (const Item& item : c.items)
        wanted.push_back(std::string(item.text) + " " + std::to_string(item.first) + "+" +
                         std::to_string(item.count));
    EXPECT_EQ(got, wanted);
    if (c.rest == nullptr) {
        EXPECT_EQ(step.rest, -1);
    } else {
        ASSERT_GE(step.rest, 0);
        const std::string rest = text.substr(static_cast<std::size_t>(step.rest));
        EXPECT_EQ(rest.substr(0, rest.find_first_of("\r\n")), c.rest);
    }
    EXPECT_EQ(step.slash, c.slash);
    // Every line of these cases belongs to the step.
    EXPECT_EQ(step.end, static_cast<std::int64_t>(text.size()));
    EXPECT_EQ(scanner.next(1, step, items), Status::end_of_text);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScansAStep, ::testing::ValuesIn(steps),
                         [](const auto& info) { return std::string(info.param.name); });

struct Followed {
    Status status = Status::step;
    std::int64_t block = 0;  // where it stopped, 0-based
    int step = 0;            // 1 to 14
    ScanStep last;
};

Followed follow(const std::string& text, rate::GridShape shape) {
    StepScanner scanner(text);
    std::vector<ScanItem> items;
    Followed f;
    for (f.block = 0; f.block < static_cast<std::int64_t>(shape.nw) * shape.nl; ++f.block) {
        for (f.step = 1; f.step <= rate::steps_per_block; ++f.step) {
            f.status = scanner.next(rate::step_layout(f.step).count, f.last, items);
            if (f.status != Status::step) return f;
        }
    }
    return f;
}

rate::RateReadResult library_read(const std::string& text, rate::GridShape shape) {
    rate::Grid grid = rate::Grid::allocate(shape).value();
    rate::MemorySource source(text);
    return rate::read_rate_file(source, grid);
}

// Each input as it stands, and repeated once per subfault as the full-grid
// target repeats its seeds.
TEST(InspectStepScan, AgreesWithTheLibraryOnEveryFuzzSeed) {
    std::vector<std::pair<std::filesystem::path, int>> inputs;
    for (const char* kind : {"/corpus/", "/regressions/"}) {
        for (const auto& [target, repeats] : {std::pair{"tiny_grid", 1}, {"full_grid", 4}}) {
            const std::filesystem::path folder = std::string(FUZZ_DIR) + kind + target;
            if (!std::filesystem::exists(folder)) continue;
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                inputs.emplace_back(entry.path(), repeats);
        }
    }
    ASSERT_GT(inputs.size(), 40u);
    int read = 0;
    for (const auto& [input, repeats] : inputs) {
        std::string text;
        for (int i = 0; i < repeats; ++i)
            text += rate::testing::read_file(input);
        for (const rate::GridShape shape : {rate::GridShape{1, 1}, rate::GridShape{2, 2}}) {
            SCOPED_TRACE(input.filename().string() + " as " + std::to_string(shape.nw) + " x " +
                         std::to_string(shape.nl));
            const rate::RateReadResult r = library_read(text, shape);
            const Followed f = follow(text, shape);
            if (r.ok()) {
                ++read;
                ASSERT_EQ(f.status, Status::step);
                // The library reads the grid from the text up to the end of
                // the last step, and not without the line that step ended on.
                EXPECT_TRUE(
                    library_read(text.substr(0, static_cast<std::size_t>(f.last.end)), shape).ok());
                if (f.last.last_line > 0) {
                    EXPECT_FALSE(
                        library_read(text.substr(0, static_cast<std::size_t>(f.last.last_line)),
                                     shape)
                            .ok());
                }
                continue;
            }
            const bool end_of_text = r.failure == rate::ReadFailure::list_in_end_of_file ||
                                     r.failure == rate::ReadFailure::read_start_end_of_file;
            EXPECT_EQ(f.status, end_of_text ? Status::end_of_text : Status::lost);
            EXPECT_EQ(f.block, static_cast<std::int64_t>(r.iw - 1) * shape.nl + r.il - 1);
            EXPECT_EQ(f.step, r.step);
        }
    }
    EXPECT_GT(read, 10);
}

}  // namespace
