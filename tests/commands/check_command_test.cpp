// rate-inspect check: every kind of failure the reader raises, pointed at by
// line and column, in files with LF and with CR LF line ends.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <rate/grid.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/rate_text.hpp"
#include "support/test_support.hpp"

namespace {

using rate::testing::join_lines;
using rate::testing::run_program;
using rate::testing::TempDir;
using rate::testing::write_file;

// All zeros, " 0 0 0 ..." on every value line, so value j of a line starts
// at column 2j.
std::vector<std::string> zero_lines() {
    // A grid of the fixed shape written out by the test support, used as a starting point that
    // individual cases edit one line at a time.
    rate::Grid grid = rate::Grid::allocate(rate::fixed_shape).value();
    return rate::testing::rate_file_lines(grid);
}

// Line n (1-based) of block b (0-based), read step n of its subfault.
std::size_t line_index(std::size_t block, std::size_t step) {
    return block * 14 + step - 1;
}

// One file the reader must refuse, with the exact location and reason and a part of the line
// naming what was being read.
struct BrokenFile {
    const char* name;
    std::function<std::string()> text;
    // Exact text of the first line of standard error once the file name and colon are removed.
    const char* first_line;  // after "broken.dat:"
    const char* reading;     // what the second line says was being read
};

// Replaces one read step's line in the all-zero file. Column numbers in the expectations count
// from that line's first character: in " 0 0 0 x1 ..." the x is column 8.
std::string with(std::size_t block, std::size_t step, const std::string& line,
                 const char* line_end = "\n") {
    auto lines = zero_lines();
    lines[line_index(block, step)] = line;
    return join_lines(lines, line_end);
}

// The file up to and including line `count`.
std::string first_lines(std::size_t count, const char* line_end, bool end_last_line = true) {
    // resize keeps the first `count` lines. With end_last_line false, the last of them has no line
    // end, so the file stops mid-line, as in "last line without its line end".
    auto lines = zero_lines();
    lines.resize(count);
    return join_lines(lines, line_end, end_last_line);
}

const std::vector<BrokenFile>& broken_files() {
    // Built once. Each text is made only when its case runs.
    static const std::vector<BrokenFile> files = {
        {"letter in a sample", [] { return with(0, 3, " 0 0 0 x1 0 0 0 0 0 0"); },
         "3:8: invalid number: incomprehensible list input",
         "row W 1, column L 1 (subfault 1 of 946), read step 3 of 14: slp35 samples 1 to 10"},
        {"letter in a sample, CR LF", [] { return with(0, 3, " 0 0 0 x1 0 0 0 0 0 0", "\r\n"); },
         "3:8: invalid number: incomprehensible list input",
         "row W 1, column L 1 (subfault 1 of 946), read step 3 of 14: slp35 samples 1 to 10"},
        {"byte after a number", [] { return with(2, 12, " 0 0 0\xc3\xa9 0 0 0 0 0 0 0"); },
         "40:7: invalid number: incomprehensible list input",
         "row W 1, column L 3 (subfault 3 of 946), read step 12 of 14: slp125 samples 21 to 30"},
        {"lone CR between values", [] { return with(0, 4, " 0 0\r0 0 0 0 0 0 0 0", "\r\n"); },
         "4:5: invalid number: incomprehensible list input",
         "read step 4 of 14: slp35 samples 11 to 20"},
        {"zero repeat count in a1", [] { return with(1, 1, " 0*5"); },
         "15:2: bad repetition count: incomprehensible list input",
         "row W 1, column L 2 (subfault 2 of 946), read step 1 of 14: a1 values 1 to 5"},
        {"exponent letter without digits", [] { return with(43, 10, " 0 0 0 0 0 0 0 0 0 1.5E"); },
         "612:20: exponent field: incomprehensible list input",
         "row W 2, column L 1 (subfault 44 of 946), read step 10 of 14: slp125 samples 1 to 10"},
        {"exponent sign without digits, CR LF",
         [] { return with(945, 2, " 0 0 0 1.5+ 0", "\r\n"); },
         "13232:8: exponent field: incomprehensible list input",
         "row W 22, column L 43 (subfault 946 of 946), read step 2 of 14: a2 values 1 to 5"},
        {"empty file", [] { return std::string(); }, "1:1: list in: end of file",
         "row W 1, column L 1 (subfault 1 of 946), read step 1 of 14: a1 values 1 to 5"},
        {"ends inside a step", [] { return first_lines(4, "\n") + " 0 0 0 0\n"; },
         "6:1: list in: end of file", "read step 5 of 14: slp35 samples 21 to 30"},
        {"ends inside a step, CR LF", [] { return first_lines(4, "\r\n") + " 0 0 0 0\r\n"; },
         "6:1: list in: end of file", "read step 5 of 14: slp35 samples 21 to 30"},
        {"last line without its line end", [] { return first_lines(5, "\n", false); },
         "5:21: read start: end of file", "read step 6 of 14: slp35 samples 31 to 40"},
        {"ends where a consumed line is due", [] { return first_lines(7, "\r\n"); },
         "8:1: read start: end of file", "read step 9 of 14: a line consumed unread"},
    };
    return files;
}

// One temporary directory serves every case, with broken.dat overwritten each time. A refusal must
// exit with 1 and write nothing to standard output.
TEST(InspectCheck, PointsAtTheFailureOfEveryKind) {
    TempDir dir;
    for (const BrokenFile& file : broken_files()) {
        SCOPED_TRACE(file.name);
        // A fresh program is started on each file, so no case depends on the state left by the one
        // before.
        write_file(dir / "broken.dat", file.text());
        const auto r = run_program(RATE_INSPECT_PATH, {"check", "broken.dat"}, dir.path());
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        const auto first_end = r.err.find('\n');
        EXPECT_EQ(r.err.substr(0, first_end), std::string("broken.dat:") + file.first_line);
        // The second line of standard error lies between the first and second '\n'. It is
        // searched, not compared whole, because its start ("  reading ") is not part of `reading`.
        const auto second =
            r.err.substr(first_end + 1, r.err.find('\n', first_end + 1) - first_end - 1);
        EXPECT_NE(second.find(file.reading), std::string::npos) << second;
    }
}

TEST(InspectCheck, ShowsTheLineWithACaretUnderTheColumn) {
    TempDir dir;
    // The file has CR LF line ends, yet the excerpt shows the line without its CR. The caret line
    // mirrors the text line after "|", so the '^' falls under column 8, the x.
    write_file(dir / "broken.dat", with(0, 3, " 0 0 0 x1 0 0 0 0 0 0", "\r\n"));
    const auto r = run_program(RATE_INSPECT_PATH, {"check", "broken.dat"}, dir.path());
    EXPECT_EQ(r.err,
              "broken.dat:3:8: invalid number: incomprehensible list input\n"
              "  reading row W 1, column L 1 (subfault 1 of 946), read step 3 of 14: slp35 "
              "samples 1 to 10\n"
              "    3 |  0 0 0 x1 0 0 0 0 0 0\n"
              "      |        ^\n");
}

TEST(InspectCheck, KeepsTabsAndShowsControlBytesUnderTheCaret) {
    TempDir dir;
    // The fault is at column 5, the \v. The excerpt shows it as '?', and the caret line repeats
    // each tab at the same place so a terminal expands both lines alike.
    write_file(dir / "broken.dat", with(0, 4, "\t0\t0\v 0 0 0 0 0 0 0 0"));
    const auto r = run_program(RATE_INSPECT_PATH, {"check", "broken.dat"}, dir.path());
    EXPECT_EQ(r.err.substr(r.err.find("    4 |")),
              "    4 | \t0\t0? 0 0 0 0 0 0 0 0\n"
              "      | \t \t ^\n");
}

TEST(InspectCheck, ShowsAWindowOfAVeryLongLine) {
    TempDir dir;
    auto lines = zero_lines();
    // " 0 0 0 0" is 8 columns and the spaces 20000 more, so the y is at column 20009.
    lines[line_index(0, 1)] = " 0 0 0 0" + std::string(20000, ' ') + "y 0";
    write_file(dir / "broken.dat", join_lines(lines, "\n"));
    const auto r = run_program(RATE_INSPECT_PATH, {"check", "broken.dat"}, dir.path());
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
              "broken.dat:1:20009: invalid number: incomprehensible list input");
    const auto shown = r.err.substr(r.err.find("    1 |"));
    // Only a window of the line is shown, under 300 bytes, starting with "..." and ending with the
    // y and the value after it.
    EXPECT_LT(shown.size(), 300u) << shown;
    // The caret stands under the y.
    const auto text_line = shown.substr(0, shown.find('\n'));
    const auto caret_line = shown.substr(shown.find('\n') + 1);
    EXPECT_TRUE(text_line.starts_with("    1 | ...") && text_line.ends_with(" y 0")) << text_line;
    // The caret's offset in its line must equal the y's offset in the text line, including the
    // "..." prefix.
    EXPECT_EQ(caret_line.find('^'), text_line.find('y'));
}

// A file named on the command line must exist (bad usage otherwise); the
// default one, looked for as the converter looks for it, gets its report.
TEST(InspectCheck, ReportsAMissingDefaultFileByTheConvertersOpenFailure) {
    TempDir dir;
    // With no FILE, check looks for rateA.dat, and its absence is reported as a failed open, not
    // as a usage error.
    const auto r = run_program(RATE_INSPECT_PATH, {"check"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "rateA.dat: open: No such file or directory\n");
}

TEST(InspectCheck, ReadsRateADatByDefaultAndSummarisesAGoodFile) {
    TempDir dir;
    rate::Grid grid = rate::Grid::allocate(rate::fixed_shape).value();
    // slp35's arguments run sample, L, W, as the comments read them. Sample 2 lies in window 1,
    // since window n starts at sample n + 1.
    grid.slp35(2, 5, 3) = 2.0;   // window 1, W3 L5: slip 1
    // The peak: the file values 3.6 and 4.8 halve to 1.8 and 2.4, and since 1.8² + 2.4² = 9 the
    // slip is 3. The final rake of 88.13010 is the direction of 1.8 along 35 degrees added to 2.4
    // along 125 degrees.
    grid.slp35(30, 7, 9) = 3.6;  // window 29, W9 L7: slip 3, the peak
    grid.slp125(30, 7, 9) = 4.8;
    // Sample 49 is past window 47, which starts at sample 48, so -8 shows in slp35's min but in no
    // slip.
    grid.slp35(49, 1, 1) = -8.0;  // read, but in no window
    write_file(dir / "rateA.dat", join_lines(rate::testing::rate_file_lines(grid), "\n"));
    // No argument, so rateA.dat in the directory is read. A good file exits with 0 and writes its
    // report to standard output only.
    const auto r = run_program(RATE_INSPECT_PATH, {"check"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "rateA.dat: read as the converter reads it\n"
              "grid:        22 rows W x 43 columns L, 946 subfaults, 13244 read steps\n"
              "windows:     47, window n from sample n + 1 of 49\n"
              "slp35:       min -8, max 3.6\n"
              "slp125:      min 0, max 4.8\n"
              "             the file's values; each component's slip (m) is half\n"
              "slip:        min 0.00000 m, max 3.00000 m\n"
              "rake:        min 35.00000 deg, max 90.00000 deg\n"
              "final slip:  min 0.00000 m, max 3.00000 m\n"
              "peak slip of one window: 3.00000 m in window 29 at W9 L7\n"
              "peak final slip:         3.00000 m at W9 L7, final rake 88.13010 deg\n");
}

}  // namespace

namespace {

// The bundled example with one edit each: what the converter reads silently
// but was probably not meant gets a warning, first line exact; the clean
// example and edits that mean what they say get none.

std::string example() {
    // Read from disk once. Each caller gets its own copy to edit.
    static const std::string text = rate::testing::read_file(EXAMPLE_INPUT);
    return text;
}

// Offset of 1-based `line`, `column` of `text`.
std::size_t offset_of(const std::string& text, std::size_t line, std::size_t column) {
    // Skips past line - 1 line ends. The line is assumed to exist, since each case names lines of
    // the example.
    std::size_t at = 0;
    for (std::size_t l = 1; l < line; ++l)
        at = text.find('\n', at) + 1;
    return at + column - 1;
}

// `text` with `old` at line, column replaced by `now`; `old` must be there.
std::string replaced(std::string text, std::size_t line, std::size_t column, const std::string& old,
                     const std::string& now) {
    // Throws if `old` is not at that place, so a case fails openly instead of testing some other
    // edit than the one it names.
    const std::size_t at = offset_of(text, line, column);
    if (text.compare(at, old.size(), old) != 0) throw std::logic_error("not there: " + old);
    return text.replace(at, old.size(), now);
}

// Each value of the example takes 15 columns, the first from column 3; line
// 3 holds samples 1 to 10 of s35 of W1 L1, line 10 those of s125, all zero.
constexpr std::size_t value_column(std::size_t j) {
    // Two spaces and the 13 characters of `zero` give 15 columns. For example, value 9 starts at
    // column 138, so R in "5.4935846R-01" is at 138 + 9 = 147, and the comma of "0,5" placed there
    // is at 139.
    return 3 + 15 * j;
}
// 13 characters, the width of every value in the example.
const std::string zero = "0.0000000E+00";

struct EditedExample {
    const char* name;
    std::function<std::string()> text;
    // An empty string means the case must produce no warning at all.
    const char* first_line;  // of standard error, after "model.dat:"; "" for no warning
    const char* note;        // in the report, or ""
    // What commands whose output is not the tables say instead: the same
    // when null; "" when the warning is about the tables' values alone.
    const char* model_first_line = nullptr;
};

// Prints only the case name in failure messages.
void PrintTo(const EditedExample& c, std::ostream* os) {
    *os << c.name;
}

const EditedExample edited_examples[] = {
    {"text_after_the_last_value",
     [] { return replaced(example(), 5001, value_column(9), "5.4935846E-01", "5.4935846R-01"); },
     "5001:147: warning: the step's last value is 5.4935846; 'R-01' after it is discarded", ""},
    {"two_points_touching",
     [] { return replaced(example(), 3, value_column(0), zero + "  " + zero, "2..8"); },
     "3:5: warning: two numbers touch: '2.' and '.8' are read as two values, 2 and 0.8", ""},
    {"sign_after_a_number",
     [] { return replaced(example(), 3, value_column(0), zero + "  " + zero, "1.5-2.0"); },
     "3:8: warning: two numbers touch: '1.5-2' and '.0' are read as two values, 0.015 and 0", ""},
    {"decimal_comma",
     [] { return replaced(example(), 3, value_column(0), zero + "  " + zero, "1,5"); },
     "3:4: warning: '1,5' is read as two values, 1 and 5: a comma separates values",
     "note: a decimal point is written '.'"},
    {"decimal_comma_in_the_last_value",
     [] { return replaced(example(), 3, value_column(9), zero, "0,5"); },
     "3:139: warning: '0,5' is read as 0, the step's last value, and '5' after the comma is "
     "discarded",
     "note: a decimal point is written '.'"},
    {"file_of_another_grid",
     [] {
         // 44 more subfault blocks: the file of a 22 x 45 grid.
         const std::string text = example();
         return text + text.substr(0, offset_of(text, 44 * 14 + 1, 1));
     },
     "13245:3: warning: 616 lines after the last subfault (row W 22, column L 43) are never read",
     "note: the file holds 990 whole subfault blocks, as a grid of 22 x 45, "},
    {"comment_after_the_last_subfault", [] { return example() + "% end of model\n"; },
     "13245:1: warning: 1 line after the last subfault (row W 22, column L 43) is never read",
     "note: it does not read as another subfault block"},
    {"negative_s35",
     [] {
         const std::string s35 = replaced(example(), 3, value_column(1), zero, "-1.0000000E+00");
         return replaced(s35, 10, value_column(1), zero, "5.0000000E-01");
     },
     "3:18: warning: s35 is -1 in window 1 at W1 L1: the tables' rake, 8.43495, is folded by 180 "
     "degrees from the direction of the slip, -171.56505",
     "note: s35 < 0 in 1 window of 1 subfault; this is the first", ""},
    // Zeros for more than the step: it takes 10, the next step reads the next line.
    {"repeat_beyond_its_step",
     [] {
         std::string line;
         for (int j = 0; j < 10; ++j)
             line += "  " + zero;
         return replaced(example(), 3, 1, line, "  12*0");
     },
     "3:3: warning: '12*0' stands for 12 values, but the step has 10 left: 2 are dropped",
     "note: the next read step begins on the next line, not with them"},
    {"s125_alone", [] { return replaced(example(), 10, value_column(1), zero, "5.0000000E-01"); },
     "3:18: warning: s35 is 0 and s125 is 0.5 in window 1 at W1 L1: the tables' rake, 90.00000, "
     "is not the direction of the slip, 125.00000",
     "note: s35 = 0 with s125 != 0 in 1 window of 1 subfault; this is the first", ""},
    {"slip_too_wide_for_its_field",
     [] { return replaced(example(), 3, value_column(1), zero, "2.0000000E+04"); },
     "3:18: warning: the slip of window 1 at W1 L1, 10000.00000, does not fit the tables' field "
     "of 10 characters: they write '**********'",
     "note: a slip or rake that does not fit or is not finite in 1 window of 1 subfault", ""},
    {"slip_not_finite",
     [] { return replaced(example(), 3, value_column(1), zero, "1.0000000E+400"); },
     "3:18: warning: the slip of window 1 at W1 L1 is not finite: the tables write '       inf'",
     "",
     "3:18: warning: the slip of window 1 at W1 L1 is not finite (s35 inf, s125 0): slips, "
     "moments and rakes built on it are not numbers"},
    {"every_line_ends_in_a_comment",
     [] {
         std::string text = example();
         // Searching again from at + 3 skips the 2 inserted bytes and the '\n' just found. For
         // example, a '\n' at 76 moves to 78, and the next search starts at 79.
         for (std::size_t at = text.find('\n'); at != std::string::npos;
              at = text.find('\n', at + 3))
             text.insert(at, " %");
         return text;
     },
     "1:77: warning: the step's last value is 16; '%' after it is discarded",
     "note: 11347 more like this are not shown"},
    // Written as meant: no warning.
    {"clean_example", [] { return example(); }, "", ""},
    {"slash_before_a_remark",
     [] { return replaced(example(), 3, value_column(0), zero, "0 / the rest are zero "); }, "",
     ""},
    {"comma_after_the_last_value", [] { return replaced(example(), 3, 151, "\n", ",\n"); }, "", ""},
    {"comma_list_of_integers",
     [] {
         // Three integers joined by commas stand for the first three values.
         return replaced(example(), 3, value_column(0), zero + "  " + zero + "  " + zero, "0,0,0");
     },
     "", ""},
    {"blank_lines_at_the_end", [] { return example() + "\n  \n\t\n"; }, "", ""},
    {"nulls_for_zeros",
     [] {
         std::string line;
         for (int j = 0; j < 10; ++j)
             line += "  " + zero;
         // Empty items between commas are nulls, which the cases count as meant and free of
         // warnings.
         return replaced(example(), 3, 1, line, ",,1,,,,,,,,");
     },
     "", ""},
};

// Each case writes its own file to a fresh directory.
class WarnsAbout : public ::testing::TestWithParam<EditedExample> {};

TEST_P(WarnsAbout, WhatTheConverterReadsSilently) {
    const EditedExample& c = GetParam();
    TempDir dir;
    write_file(dir / "model.dat", c.text());
    const auto r = run_program(RATE_INSPECT_PATH, {"check", "model.dat"}, dir.path());
    // The same file under --strict, so the two runs can be compared.
    const auto strict =
        run_program(RATE_INSPECT_PATH, {"check", "--strict", "model.dat"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with("model.dat: read as the converter reads it\n")) << r.out;
    // --strict changes only the exit status and standard error: the report on standard output is
    // the same.
    EXPECT_EQ(strict.out, r.out);
    // A case with no warning must be silent and succeed under --strict too.
    if (*c.first_line == '\0') {
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(strict.status, 0);
        EXPECT_EQ(strict.err, "");
        return;
    }
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), std::string("model.dat:") + c.first_line);
    // The note is searched for anywhere in standard error, because it follows the first line.
    EXPECT_NE(r.err.find(c.note), std::string::npos) << r.err;
    EXPECT_EQ(strict.status, 1);
    // Under --strict the warnings come first, as in the plain run, and then a closing line that
    // turns them into errors.
    EXPECT_TRUE(strict.err.starts_with(r.err));
    EXPECT_TRUE(strict.err.ends_with(", which --strict counts as errors\n")) << strict.err;
}

// Every command reads the file once and warns as check does (of the tables'
// values only where its output is the tables); under --strict a warning is
// an error, and OUT keeps what it held.
TEST_P(WarnsAbout, InEveryCommandAndStrictLeavesOutUntouched) {
    const EditedExample& c = GetParam();
    TempDir dir;
    write_file(dir / "model.dat", c.text());
    const struct {
        std::vector<std::string> args;
        // Only convert writes the tables, so only it gets warnings about the tables' values.
        bool tables;  // its output is the tables
        const char* out;
    } commands[] = {
        {{"convert", "model.dat", "-o", "out.csv"}, true, "out.csv"},
        {{"summary", "model.dat"}, false, nullptr},
        {{"export", "model.dat", "--format", "csv", "-o", "out.csv"}, false, "out.csv"},
        {{"moment-rate", "model.dat", "-o", "out.svg"}, false, "out.svg"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.args.front());
        // Picks the first line this command must print: model_first_line, where it is given, for
        // commands whose output is not the tables.
        const char* first =
            command.tables || c.model_first_line == nullptr ? c.first_line : c.model_first_line;
        // OUT is filled first so each run writes over known content.
        if (command.out != nullptr) write_file(dir / command.out, "what was there");
        const auto r = run_program(RATE_INSPECT_PATH, command.args, dir.path());
        EXPECT_EQ(r.status, 0) << r.err;
        if (*first == '\0') {
            EXPECT_EQ(r.err, "");
            continue;
        }
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), std::string("model.dat:") + first);
        auto strict_args = command.args;
        strict_args.push_back("--strict");
        // Filled again before the strict run, since the plain run just replaced it. What it holds
        // afterwards shows whether --strict wrote anything.
        if (command.out != nullptr) write_file(dir / command.out, "what was there");
        const auto strict = run_program(RATE_INSPECT_PATH, strict_args, dir.path());
        EXPECT_EQ(strict.status, 1);
        EXPECT_EQ(strict.out, "");
        EXPECT_TRUE(strict.err.ends_with(", which --strict counts as errors\n")) << strict.err;
        if (command.out != nullptr) {
            // A strict failure must leave OUT exactly as it was, not half written.
            EXPECT_EQ(rate::testing::read_file(dir / command.out), "what was there");
        }
        auto quiet_args = command.args;
        quiet_args.push_back("--quiet");
        // --quiet drops every warning, so standard error is empty.
        EXPECT_EQ(run_program(RATE_INSPECT_PATH, quiet_args, dir.path()).err, "");
    }
}

// Each edit is named after its row, as in the other tables.
INSTANTIATE_TEST_SUITE_P(Edits, WarnsAbout, ::testing::ValuesIn(edited_examples),
                         [](const auto& info) { return std::string(info.param.name); });

// The generator's styles all mean what they say: nulls, repeats, D
// exponents, fixed point, CR LF.
TEST(InspectCheck, EveryStyleOfTheExampleIsCleanUnderStrict) {
    // Each list is the arguments of one run of the example generator.
    const std::vector<std::vector<std::string>> styles = {{"--crlf"},
                                                          {"--style", "f"},
                                                          {"--style", "d", "--crlf"},
                                                          {"--style", "repeat"},
                                                          {"--style", "null"},
                                                          {"--style", "null", "--rows", "3"}};
    TempDir dir;
    for (const auto& style : styles) {
        std::string joined;
        for (const auto& a : style)
            joined += " " + a;
        SCOPED_TRACE("make_example" + joined);
        const auto made = run_program(MAKE_EXAMPLE_PATH, style, dir.path());
        ASSERT_EQ(made.status, 0);
        write_file(dir / "model.dat", made.out);
        std::vector<std::string> args{"check", "--strict", "model.dat"};
        // Only the "--rows 3" style ends in "3". Its file has 3 rows, so check must be told its
        // grid.
        if (style.back() == "3") args.insert(args.end(), {"--grid", "3x43"});
        const auto r = run_program(RATE_INSPECT_PATH, args, dir.path());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
    }
}

// The mark makes the reader fail at once, so the warning comes with the
// error, whose hint names it.
TEST(InspectCheck, WarnsOfAByteOrderMarkAndNamesItInTheError) {
    TempDir dir;
    // The three bytes go before the example's first character.
    write_file(dir / "model.dat", "\xEF\xBB\xBF" + example());
    const auto r = run_program(RATE_INSPECT_PATH, {"check", "model.dat"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    const std::string first_line = r.err.substr(0, r.err.find('\n'));
    EXPECT_EQ(first_line,
              "model.dat:1:1: warning: the file begins with a UTF-8 byte-order mark (bytes EF BB "
              "BF), which the converter reads as text, not as a blank");
    // The error follows the warning, at the same place, 1:1.
    EXPECT_NE(r.err.find("\nmodel.dat:1:1: invalid number: incomprehensible list input\n"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(
        r.err.ends_with("  hint: the byte-order mark is what cannot be read: save the file "
                        "without it (as plain ASCII, or UTF-8 without a BOM)\n"))
        << r.err;
}

}  // namespace

namespace {

// A FIFO, a pipe and standard input ("-") are read once, like a file: the
// warnings, --strict and a refusal's excerpt all come from the bytes read.
TEST(InspectCheck, ReadsFifosPipesAndStandardInputOnce) {
    TempDir dir;
    write_file(dir / "warn.dat",
               replaced(example(), 3, value_column(0), zero + "  " + zero, "1,5"));
    write_file(dir / "bad.dat", replaced(example(), 3, value_column(2), zero, "0.0000000R+00"));
    const std::string inspect = RATE_INSPECT_PATH;
    auto shell = [&](const std::string& line) {
        // Runs the line under /bin/sh in the test's directory, so the line can set up the FIFO and
        // pipes.
        return run_program("/bin/sh", {"-c", line}, dir.path());
    };

    // The FIFO must exist before the shell line runs, and 0600 lets the test's own user read and
    // write it.
    ASSERT_EQ(::mkfifo((dir / "model.fifo").c_str(), 0600), 0);
    // cat runs in the background, its open blocking until inspect opens the FIFO to read. exec
    // makes inspect's status the shell's, so `status` is inspect's own.
    const auto fifo = shell("cat warn.dat > model.fifo & exec '" + inspect + "' check model.fifo");
    EXPECT_EQ(fifo.status, 0);
    EXPECT_TRUE(fifo.out.starts_with("model.fifo: read as the converter reads it\n")) << fifo.out;
    EXPECT_TRUE(fifo.err.starts_with("model.fifo:3:4: warning: '1,5' is read as two values"))
        << fifo.err;

    // "-" reads standard input, and its warnings name the file "-". A warning under --strict makes
    // the run fail.
    const auto piped = shell("cat warn.dat | '" + inspect + "' check --strict -");
    EXPECT_EQ(piped.status, 1);
    EXPECT_TRUE(piped.err.starts_with("-:3:4: warning: '1,5' is read as two values")) << piped.err;

    const auto refused = shell("cat bad.dat | '" + inspect + "' summary -");
    EXPECT_EQ(refused.status, 1);
    // The excerpt of a refusal quotes the bad value, so the bytes read from the pipe were kept for
    // the diagnostic.
    EXPECT_NE(refused.err.find("0.0000000R+00"), std::string::npos) << refused.err;
    EXPECT_TRUE(refused.err.starts_with("-:3:")) << refused.err;

    // A missing file named to summary is reported as a failed open, with exit status 1.
    const auto named_missing = run_program(RATE_INSPECT_PATH, {"summary", "none.dat"}, dir.path());
    EXPECT_EQ(named_missing.status, 1);
    EXPECT_EQ(named_missing.err, "none.dat: open: No such file or directory\n");
}

}  // namespace
