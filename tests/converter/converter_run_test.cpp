// The built converter on the example, run in temporary folders: what a
// complete run writes, and which input values reach which block. Runs that
// fail are the fault table's.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace rate {
namespace {

using testing::read_file;
using testing::run_program;
using testing::RunResult;
using testing::split_lines;
using testing::TempDir;
using testing::write_file;

const std::string converter = CONVERTER_PATH;
const std::string output_name = "rateA-out5.csv";

std::string example() {
    static const std::string text = read_file(EXAMPLE_INPUT);
    return text;
}

std::string generated(const std::vector<std::string>& args) {
    TempDir dir;
    const RunResult r = run_program(MAKE_EXAMPLE_PATH, args, dir.path());
    EXPECT_TRUE(r.exited && r.status == 0) << r.err;
    return r.out;
}

// Converts `input` in a fresh folder; the output file's contents, or "" if
// there is none.
struct Conversion {
    RunResult run;
    std::string output;
    bool output_exists = false;
};
Conversion convert(const std::string& input, const std::vector<std::string>& args = {}) {
    TempDir dir;
    write_file(dir / "rateA.dat", input);
    Conversion c;
    c.run = run_program(converter, args, dir.path());
    c.output_exists = std::filesystem::exists(dir / output_name);
    if (c.output_exists) c.output = read_file(dir / output_name);
    return c;
}

void expect_clean_success(const Conversion& c) {
    EXPECT_TRUE(c.run.exited);
    EXPECT_EQ(c.run.status, 0);
    EXPECT_EQ(c.run.out, "");
    EXPECT_EQ(c.run.err, "");
}

TEST(Program, ConvertsTheExample) {
    const Conversion c = convert(example());
    expect_clean_success(c);
    ASSERT_EQ(c.output.size(), 1'009'551U);
    const auto lines = split_lines(c.output);
    ASSERT_EQ(lines.size(), 2209U);
    // CR LF only as line ends, nothing but printable ASCII inside lines.
    std::size_t crlf = 0;
    for (std::size_t i = 0; i + 1 < c.output.size(); ++i)
        crlf += c.output.compare(i, 2, "\r\n") == 0;
    EXPECT_EQ(crlf, 2209U);
    for (const auto& line : lines) {
        for (char ch : line)
            ASSERT_TRUE(ch >= ' ' && ch <= '~') << line;
    }
    for (int n = 1; n <= 47; ++n) {
        const std::size_t first = static_cast<std::size_t>(n - 1) * 47;
        EXPECT_EQ(lines[first], " Slip (m) and Rake (Deg) of Time Window " + std::to_string(n));
        EXPECT_EQ(lines[first + 1].substr(0, 9), "slip,L 1,");
        EXPECT_EQ(lines[first + 2].substr(0, 4), "W 1,");
        EXPECT_EQ(lines[first + 24].substr(0, 9), "rake,L 1,");
        EXPECT_EQ(lines[first + 46].substr(0, 4), "W22,");
    }
    EXPECT_EQ(lines[470], " Slip (m) and Rake (Deg) of Time Window 11");
}

// Every way of writing the same numbers reads the same: E, F and D forms,
// repeat counts and nulls, CR LF line ends.
TEST(Program, EveryWritingOfTheSameValuesGivesTheSameOutput) {
    const std::string reference = convert(example()).output;
    ASSERT_EQ(reference.size(), 1'009'551U);
    for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                                 {"--crlf"},
                                                 {"--style", "f"},
                                                 {"--style", "d", "--crlf"},
                                                 {"--style", "repeat"},
                                                 {"--style", "null", "--crlf"}}) {
        const Conversion c = convert(generated(args));
        expect_clean_success(c);
        EXPECT_TRUE(c.output == reference) << "make_example " << ::testing::PrintToString(args);
    }
}

TEST(Program, IgnoresArgumentsAndRepeatsItself) {
    const Conversion plain = convert(example());
    const Conversion with_args = convert(example(), {"--help", "other.dat", "-o", "x.csv"});
    expect_clean_success(with_args);
    EXPECT_TRUE(with_args.output == plain.output);
}

// Which numbers of the input reach which block.
TEST(Program, WindowNTakesSampleNPlusOneOnly) {
    const std::string base = example();
    const auto base_lines = split_lines(convert(base).output);
    // The example has each step on its own line: block b spans lines
    // 14 b + 1 to 14 b + 14. Spoil one value of subfault W12 L15.
    const std::size_t block = 11 * 43 + 14;
    auto replace_value = [&](int line_in_block, int value_in_line, const std::string& with) {
        std::string text = base;
        std::size_t pos = 0;
        for (std::size_t i = 0; i < block * 14 + static_cast<std::size_t>(line_in_block) - 1; ++i) {
            pos = text.find('\n', pos) + 1;
        }
        for (int v = 0; v < value_in_line; ++v) {
            pos = text.find_first_not_of(' ', pos);
            if (v + 1 < value_in_line) pos = text.find(' ', pos);
        }
        const std::size_t end = text.find_first_of(" \n", pos);
        text.replace(pos, end - pos, with);
        return text;
    };
    struct Change {
        const char* what;
        int line, value;
        int block;  // the only window that may change, 0 for none
    } table[] = {
        {"a1 value", 1, 3, 0},           {"a2 value", 2, 5, 0},
        {"slp35 sample 1", 3, 1, 0},     {"slp35 sample 49", 7, 9, 0},
        {"slp125 sample 1", 10, 1, 0},   {"slp125 sample 49", 14, 9, 0},
        {"slp35 sample 2", 3, 2, 1},     {"slp35 sample 20", 4, 10, 19},
        {"slp125 sample 48", 14, 8, 47},
    };
    for (const auto& c : table) {
        const Conversion changed = convert(replace_value(c.line, c.value, "7.5E+00"));
        expect_clean_success(changed);
        const auto lines = split_lines(changed.output);
        ASSERT_EQ(lines.size(), base_lines.size()) << c.what;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int window = static_cast<int>(i / 47) + 1;
            if (window != c.block) {
                EXPECT_EQ(lines[i], base_lines[i]) << c.what << ", line " << i + 1;
            }
        }
        if (c.block != 0) {
            // Row W12 of the slip table shows the change.
            const std::size_t first = static_cast<std::size_t>(c.block - 1) * 47;
            EXPECT_NE(lines[first + 13], base_lines[first + 13]) << c.what;
        }
    }
}

TEST(Program, OldOutputFilesAreRebuilt) {
    const std::string reference = convert(example()).output;
    for (const std::string& old :
         {std::string(3'000'000, 'x'), std::string("short\r\n"), std::string(1'009'551, '\n')}) {
        TempDir dir;
        write_file(dir / "rateA.dat", example());
        write_file(dir / output_name, old);
        const RunResult r = run_program(converter, {}, dir.path());
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(read_file(dir / output_name) == reference) << "old size " << old.size();
    }
}

}  // namespace
}  // namespace rate
