// Placement of every value of the rate file on tiny grids, and which
// subfault and step a failure names.

#include <gtest/gtest.h>

#include <rate/rate_file_reader.hpp>
#include <string>

namespace rate {
namespace {

// A value that says where it belongs: row, column, step and place in it.
double tag(std::int32_t iw, std::int32_t il, int step, int j) {
    // Each place gets a distinct whole number as long as il, step and j stay below 100, e.g. iw 2,
    // il 1, step 3, j 7 gives 2010307, which a double holds exactly.
    return iw * 1e6 + il * 1e4 + step * 100 + j;
}

// Values on each of a block's lines: steps 1 and 2 fill a1 and a2, steps 3 to 7 give the 49 slp35
// samples, steps 10 to 14 the 49 slp125 samples, and steps 8 and 9 carry none.
const int step_counts[steps_per_block] = {5, 5, 10, 10, 10, 10, 9, 0, 0, 10, 10, 10, 10, 9};

// Blocks go column by column within a row, one line per step, and each value is preceded by a
// blank, so every line begins with one. A step with no values still gets a line of text that must
// be stepped over.
std::string tagged_file(GridShape shape) {
    std::string text;
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        for (std::int32_t il = 1; il <= shape.nl; ++il) {
            for (int s = 1; s <= steps_per_block; ++s) {
                if (step_counts[s - 1] == 0) text += " a line that is never looked at: 1 2 3";
                for (int j = 1; j <= step_counts[s - 1]; ++j) {
                    // Through long long, to_string writes the tag as a whole number with no
                    // fraction.
                    text += " " + std::to_string(static_cast<long long>(tag(iw, il, s, j)));
                }
                text += "\n";
            }
        }
    }
    return text;
}

TEST(RateFileReader, PutsEveryValueInItsPlace) {
    for (GridShape shape : {GridShape{1, 1}, GridShape{1, 2}, GridShape{2, 3}}) {
        // The trailing line holds a zero repetition count, so the read passing shows that nothing
        // after the last block is scanned.
        const std::string text = tagged_file(shape) + "trailing text is never read *** 0*0\n";
        Grid grid = Grid::allocate(shape).value();
        // Three-byte chunks put most values across a chunk boundary.
        MemorySource source(text, 3);
        ASSERT_TRUE(read_rate_file(source, grid).ok());
        for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
            for (std::int32_t il = 1; il <= shape.nl; ++il) {
                for (int v = 1; v <= 5; ++v) {
                    EXPECT_EQ(grid.a1(v, il, iw), tag(iw, il, 1, v));
                    EXPECT_EQ(grid.a2(v, il, iw), tag(iw, il, 2, v));
                }
                for (int sample = 1; sample <= 49; ++sample) {
                    // Sample 23, for instance, gives step 2 and j 3: slp35 from step 5, place 3,
                    // and slp125 from step 12, place 3.
                    const int step = (sample - 1) / 10;  // 0..4
                    const int j = (sample - 1) % 10 + 1;
                    EXPECT_EQ(grid.slp35(sample, il, iw), tag(iw, il, 3 + step, j));
                    EXPECT_EQ(grid.slp125(sample, il, iw), tag(iw, il, 10 + step, j));
                }
                // The spare sample is never written.
                EXPECT_EQ(grid.slp35(50, il, iw), 0.0);
                EXPECT_EQ(grid.slp125(50, il, iw), 0.0);
            }
        }
        // Nor the spare column and row.
        for (int sample = 1; sample <= 50; ++sample) {
            // The column past nl and the row past nw stay zero in every sample.
            for (std::int32_t iw = 1; iw <= shape.nw + 1; ++iw) {
                EXPECT_EQ(grid.slp35(sample, shape.nl + 1, iw), 0.0);
            }
            for (std::int32_t il = 1; il <= shape.nl + 1; ++il) {
                EXPECT_EQ(grid.slp125(sample, il, shape.nw + 1), 0.0);
            }
        }
    }
}

TEST(RateFileReader, NamesTheSubfaultAndStepOfAFailure) {
    const GridShape shape{2, 2};
    const std::string good = tagged_file(shape);
    // Block 3 (W2, L1) starts at line 2 * 14 + 1.
    auto line_start = [&](int line) {
        std::size_t pos = 0;
        for (int i = 1; i < line; ++i)
            pos = good.find('\n', pos) + 1;
        return pos;
    };
    struct Broken {
        int line;          // 1-based line whose first value is spoiled
        std::string with;  // what replaces the line's first character
        ReadFailure failure;
        std::int32_t iw, il;
        int step;
    } table[] = {
        {2 * 14 + 1, "x", ReadFailure::invalid_number, 2, 1, 1},  // an a1 value still counts
        {14 + 2, "0*", ReadFailure::bad_repetition_count, 1, 2, 2},
        {3 * 14 + 7, "1e ", ReadFailure::exponent_field, 2, 2, 7},
    };
    for (const auto& b : table) {
        std::string text = good;
        // Inserting after the leading blank spoils the line's first value and puts the failure at
        // column 2. "0*" makes a repetition count of zero, and "1e " leaves an exponent letter
        // with no digit.
        text.replace(line_start(b.line) + 1, 0, b.with);  // after the leading blank
        Grid grid = Grid::allocate(shape).value();
        MemorySource source(text);
        const RateReadResult r = read_rate_file(source, grid);
        EXPECT_EQ(r.failure, b.failure) << "line " << b.line;
        EXPECT_EQ(r.iw, b.iw) << "line " << b.line;
        EXPECT_EQ(r.il, b.il) << "line " << b.line;
        EXPECT_EQ(r.step, b.step) << "line " << b.line;
        EXPECT_EQ(r.position.line, b.line);
        EXPECT_EQ(r.position.column, 2);
    }
}

TEST(RateFileReader, EndsOfTheInput) {
    const GridShape shape{1, 2};
    const std::string good = tagged_file(shape);
    struct Cut {
        const char* what;
        std::string text;
        ReadFailure failure;
        int step;
    } table[] = {
        {"no line end after the last value", good.substr(0, good.size() - 1), ReadFailure::none, 0},
        {"file ends where the first skipped line is due", good.substr(0, good.find(" a line")),
         ReadFailure::read_start_end_of_file, 9},
        {"file ends inside the last step", good.substr(0, good.size() - 17),
         ReadFailure::list_in_end_of_file, 14},
        {"file ends after a line with no end inside a block", good.substr(0, good.find('\n')),
         ReadFailure::read_start_end_of_file, 2},
    };
    for (const auto& c : table) {
        Grid grid = Grid::allocate(shape).value();
        // Five-byte chunks, so the cuts also fall inside chunks.
        MemorySource source(c.text, 5);
        const RateReadResult r = read_rate_file(source, grid);
        EXPECT_EQ(r.failure, c.failure) << c.what;
        // The step is compared only on a failure, since a good read names none.
        if (!r.ok()) {
            EXPECT_EQ(r.step, c.step) << c.what;
        }
    }
}

// Blocks one after another, as the text after a grid's last one is counted.
TEST(RateFileReader, CountsTheWholeBlocksOfAText) {
    // Three blocks and one block are joined or cut to give texts whose count of whole blocks is
    // known.
    const std::string three = tagged_file({1, 3});
    const std::string one = tagged_file({1, 1});
    using Rest = BlockCount::Rest;
    struct Case {
        const char* what;
        std::string text;
        std::int64_t whole;
        Rest rest;
    } table[] = {
        {"nothing", "", 0, Rest::none},
        {"three blocks", three, 3, Rest::none},
        {"blanks and empty lines after them", three + "\n \t\n\r\n", 3, Rest::none},
        {"no line end after the last value", three.substr(0, three.size() - 1), 3, Rest::none},
        {"the input ends in a block", three + one.substr(0, one.find('\n') + 1), 3,
         Rest::part_of_a_block},
        {"the input ends where a consumed line is due", one + one.substr(0, one.find(" a line")), 1,
         Rest::part_of_a_block},
        {"a slash alone", one + "/\n", 1, Rest::part_of_a_block},
        {"a remark after them", three + "% end of model\n", 3, Rest::unreadable},
        {"a malformed value in the next block", one + "1 2 3 4 5\n1 2 x\n", 1, Rest::unreadable},
    };
    for (const Case& c : table) {
        // Seven-byte chunks, so block and line ends fall anywhere within a chunk.
        MemorySource source(c.text, 7);
        const BlockCount count = count_blocks(source);
        EXPECT_EQ(count.whole, c.whole) << c.what;
        EXPECT_EQ(count.rest, c.rest) << c.what;
    }
}

}  // namespace
}  // namespace rate
