// The reader's account of where it found each step and item, on small texts
// worked out by hand. Each text is read whole, in chunks of 1, 2 and 7
// bytes (so that every number is cut by a chunk's end somewhere), and with a
// line after it that no step reaches (so that the scanner's paths that want
// 32 bytes of look-ahead take the numbers): the account must not change.

#include <gtest/gtest.h>

#include <ostream>
#include <rate/byte_source.hpp>
#include <rate/rate_file_reader.hpp>
#include <rate/read_observer.hpp>
#include <string>
#include <vector>

#include "free_format_reader.hpp"

namespace rate {
namespace {

// Every call as one line:
//     item 5:'3*2' 1+3 number ,      the comma after it is its separator
//     item 1:'12*0' 0+10 number drops 2   repetitions the step had no room for
//     step 0 0-15 /7 rest 10:'junk'  where it began and ended, its slash, its rest
class Recorder final : public ReadObserver {
public:
    // Keeps the whole text so that each extent, whose offsets count from the start of this text,
    // can be quoted as the bytes it covers.
    explicit Recorder(std::string text) : text_(std::move(text)) {}

    void item(const ItemExtent& item) noexcept override {
        // The kind's integer value indexes this array, so the names stand in the order of the
        // kind's values.
        static const char* const kinds[] = {"number", "null", "nulls", "comma"};
        // One line per item: its begin offset, the quoted bytes from begin to end, then first
        // index + count; ' ,' and ' drops n' are added only when set, e.g. "item 1:'12*0' 0+10
        // number , drops 2".
        lines.push_back("item " + std::to_string(item.begin) + ":'" + bytes(item.begin, item.end) +
                        "' " + std::to_string(item.first) + "+" + std::to_string(item.count) + " " +
                        kinds[static_cast<int>(item.kind)] + (item.comma_separator ? " ," : "") +
                        (item.dropped != 0 ? " drops " + std::to_string(item.dropped) : ""));
    }
    void step_ends(const StepExtent& step) noexcept override {
        std::string line = "step " + std::to_string(step.index) + " " + std::to_string(step.begin) +
                           "-" + std::to_string(step.end);
        // A negative slash or rest means the step had none, and the line leaves it out.
        if (step.slash >= 0) line += " /" + std::to_string(step.slash);
        if (step.rest >= 0) {
            // The rest is quoted up to the next CR or LF, not up to step.end, so it shows what the
            // step left of its line; in "1 \rx\r\n2\n" the rest at 2 is itself a CR, so it quotes
            // as ''.
            const std::size_t line_end = text_.find_first_of("\r\n", step.rest);
            line += " rest " + std::to_string(step.rest) + ":'" +
                    bytes(step.rest, line_end == std::string::npos
                                         ? static_cast<std::int64_t>(text_.size())
                                         : static_cast<std::int64_t>(line_end)) +
                    "'";
        }
        lines.push_back(line);
    }
    // The offset where the whole reading stopped, as the last line of the record.
    void reading_ends(std::int64_t offset) noexcept override {
        lines.push_back("ends " + std::to_string(offset));
    }

    std::vector<std::string> lines;

private:
    // Takes end - begin bytes from begin; begin must not pass the text's size.
    [[nodiscard]] std::string bytes(std::int64_t begin, std::int64_t end) const {
        return text_.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
    }
    std::string text_;
};

// steps holds the value counts handed to read_step in turn; told is the expected record; failure
// is what the last read returns.
struct Case {
    const char* name;
    std::string text;
    std::vector<int> steps;
    std::vector<std::string> told;
    ReadFailure failure = ReadFailure::none;
};

// Lets gtest print a failing case by its name instead of by its fields.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Reads the given steps from one fresh source, reader and recorder; the tests pass a chunk of 0
// first, then 1, 2 and 7.
std::vector<std::string> observe(const std::string& text, const std::vector<int>& steps,
                                 std::size_t chunk, ReadFailure& failure) {
    MemorySource source(text, chunk);
    Recorder recorder(text);
    FreeFormatReader reader(source, &recorder);
    // Reset so that a caller reusing the variable sees none when every step succeeds.
    failure = ReadFailure::none;
    for (const int count : steps) {
        std::vector<double> dest(static_cast<std::size_t>(count));
        failure = reader.read_step(dest.data(), count);
        // No step after a failing one is read, so a failing case's record ends with the items
        // before the failure and no step line.
        if (failure != ReadFailure::none) break;
    }
    return recorder.lines;
}

// Offsets are counted by hand; in the first case " 1.5 2\n 3\n" is 10 bytes, and the step ends
// after the newline of the line holding its last value, hence 0-10.
const Case cases[] = {
    {"values on two lines",
     " 1.5 2\n 3\n",
     {3},
     {"item 1:'1.5' 0+1 number", "item 5:'2' 1+1 number", "item 8:'3' 2+1 number", "step 0 0-10"}},
    {"CR LF and empty lines",
     "\r\n\n 1\r\n 2\r\n 7\r\n",
     {2, 1},
     {"item 4:'1' 0+1 number", "item 8:'2' 1+1 number", "step 0 0-11", "item 12:'7' 0+1 number",
      "step 1 11-15"}},
    {"values beyond the step",
     " 1 2 3 4 5\n",
     {3},
     {"item 1:'1' 0+1 number", "item 3:'2' 1+1 number", "item 5:'3' 2+1 number",
      "step 0 0-11 rest 7:'4 5'"}},
    {"letters after the last value",
     " 5.4935846R-01\n",
     {1},
     {"item 1:'5.4935846' 0+1 number", "step 0 0-15 rest 10:'R-01'"}},
    {"a comma after the last value is its separator",
     " 1, 2,  \n",
     {2},
     {"item 1:'1' 0+1 number ,", "item 4:'2' 1+1 number ,", "step 0 0-9"}},
    {"a second comma after the last value is discarded",
     " 1 2,,\n",
     {2},
     {"item 1:'1' 0+1 number", "item 3:'2' 1+1 number ,", "step 0 0-7 rest 5:','"}},
    {"lone commas",
     "1,,3 ,\n,9\n",
     {5},
     {"item 0:'1' 0+1 number ,", "item 2:',' 1+1 comma", "item 3:'3' 2+1 number ,",
      "item 7:',' 3+1 comma", "item 8:'9' 4+1 number", "step 0 0-10"}},
    {"nulls with no digit before a comma or slash",
     " +, .+3,-/ 4\n",
     {4},
     {"item 1:'+' 0+1 null ,", "item 4:'.+3' 1+1 null ,", "item 8:'-' 2+1 null",
      "step 0 0-13 /9 rest 11:'4'"}},
    {"repeats and nulls",
     " 3*2.5 2* 7\n",
     {6},
     {"item 1:'3*2.5' 0+3 number", "item 7:'2*' 3+2 nulls", "item 10:'7' 5+1 number",
      "step 0 0-12"}},
    {"a count, then a sign-form exponent with no digit: nulls",
     "3*-+5 7\n",
     {4},
     {"item 0:'3*-+5' 0+3 nulls", "item 6:'7' 3+1 number", "step 0 0-8"}},
    {"a repeat's comma after its last repetition",
     "2*7 ,8\n",
     {3},
     {"item 0:'2*7' 0+2 number ,", "item 5:'8' 2+1 number", "step 0 0-7"}},
    // The comma belongs to the repetitions that the step drops.
    {"a repeat beyond the step",
     " 12*0, 5\n",
     {10},
     {"item 1:'12*0' 0+10 number , drops 2", "step 0 0-9 rest 7:'5'"}},
    {"nulls that a CR LF ends",
     "2*\r\n5\r\n",
     {3},
     {"item 0:'2*' 0+2 nulls", "item 4:'5' 2+1 number", "step 0 0-7"}},
    {"a slash ends the step",
     " 1 2 / 4 5\n",
     {5},
     {"item 1:'1' 0+1 number", "item 3:'2' 1+1 number", "step 0 0-11 /5 rest 7:'4 5'"}},
    {"a slash straight after a number, and one first",
     "1/2\n/\n",
     {2, 1},
     {"item 0:'1' 0+1 number", "step 0 0-4 /1 rest 2:'2'", "step 1 4-6 /4"}},
    {"a slash after the last value is discarded",
     "1 2/\n",
     {2},
     {"item 0:'1' 0+1 number", "item 2:'2' 1+1 number", "step 0 0-5 rest 3:'/'"}},
    {"points touching",
     " 2..8\n",
     {2},
     {"item 1:'2.' 0+1 number", "item 3:'.8' 1+1 number", "step 0 0-6"}},
    {"a sign-form exponent touching",
     " 1.5-2.0\n",
     {2},
     {"item 1:'1.5-2' 0+1 number", "item 6:'.0' 1+1 number", "step 0 0-9"}},
    {"D exponents",
     " 1.5d3 -2D-1\n",
     {2},
     {"item 1:'1.5d3' 0+1 number", "item 7:'-2D-1' 1+1 number", "step 0 0-13"}},
    {"a number longer than the scanner's window",
     " 1234567890.1234567890123E+05 7\n",
     {2},
     {"item 1:'1234567890.1234567890123E+05' 0+1 number", "item 30:'7' 1+1 number", "step 0 0-32"}},
    {"a lone CR in the discarded text",
     "1 \rx\r\n2\n",
     {1, 1},
     {"item 0:'1' 0+1 number", "step 0 0-6 rest 2:''", "item 6:'2' 0+1 number", "step 1 6-8"}},
    {"the last value at the end of the input",
     " 1 2",
     {2},
     {"item 1:'1' 0+1 number", "item 3:'2' 1+1 number", "step 0 0-4"}},
    {"steps of no value consume their lines",
     "anything 1 2\n\n  x\n",
     {0, 0, 0},
     {"step 0 0-13 rest 0:'anything 1 2'", "step 1 13-14", "step 2 14-18 rest 16:'x'"}},
    // A step that fails tells the items before the failing one, and no end.
    {"the input ends inside a step",
     " 1 2\n",
     {3},
     {"item 1:'1' 0+1 number", "item 3:'2' 1+1 number"},
     ReadFailure::list_in_end_of_file},
    {"a repeat at the end of the input",
     " 1 2*5 ",
     {3},
     {"item 1:'1' 0+1 number", "item 3:'2*5' 1+2 number"},
     ReadFailure::list_in_end_of_file},
    {"a second count",
     " 2*3*4\n",
     {3},
     {"item 1:'2*3' 0+2 number"},
     ReadFailure::bad_repetition_count},
    {"a letter where a value is due",
     " 1 x\n",
     {2},
     {"item 1:'1' 0+1 number"},
     ReadFailure::invalid_number},
};

class TellsWhere : public ::testing::TestWithParam<Case> {};

// A line no step reaches, long enough that every number before it has 32
// bytes of look-ahead.
const std::string padding = std::string(40, '9') + " 9 9 9\n";

TEST_P(TellsWhere, EachItemAndStepLay) {
    const Case& c = GetParam();
    ReadFailure failure{};
    // Only the first run checks the failure as well; the chunked runs check that the record is the
    // same.
    EXPECT_EQ(observe(c.text, c.steps, 0, failure), c.told);
    EXPECT_EQ(failure, c.failure);
    for (const std::size_t chunk : {1, 2, 7}) {
        EXPECT_EQ(observe(c.text, c.steps, chunk, failure), c.told) << "chunks of " << chunk;
    }
    // The padding is added only after a final newline and without a failure: " 1 2" + padding
    // would join 2 to the nines, and " 1 2\n" read as 3 values would take the padding's first
    // number and succeed.
    if (c.failure == ReadFailure::none && c.text.ends_with('\n')) {
        EXPECT_EQ(observe(c.text + padding, c.steps, 0, failure), c.told) << "with text after it";
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, TellsWhere, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Test names may hold only letters, digits and underscores, so every
                             // other character becomes '_', e.g. "CR LF and empty lines" ->
                             // "CR_LF_and_empty_lines".
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Two blocks of a 1 x 2 grid, each step on its own line: the steps are
// counted across blocks, and the reading ends past the last step's line,
// or where it failed.
TEST(ReadObserver, FollowsAWholeReadingToItsEnd) {
    std::string block;
    // Fourteen step lines per block, each value written as " 1" (2 bytes) and a count of 0 giving
    // a bare "\n", so two blocks make steps 0 to 27.
    for (const int count : {5, 5, 10, 10, 10, 10, 9, 0, 0, 10, 10, 10, 10, 9}) {
        for (int j = 0; j < count; ++j)
            block += " 1";
        block += "\n";
    }
    const std::string text = block + block + "text after the grid\n";
    Grid grid = Grid::allocate({1, 2}).value();
    {
        MemorySource source(text, 3);
        Recorder recorder(text);
        ASSERT_TRUE(read_rate_file(source, grid, &recorder).ok());
        // The reading ends right after the second block's last newline, before "text after the
        // grid".
        const std::string end = std::to_string(2 * block.size());
        EXPECT_EQ(recorder.lines.back(), "ends " + end);
        // The last step's line is nine " 1" and a newline, 19 bytes, so it begins 19 bytes before
        // the end.
        EXPECT_EQ(recorder.lines.end()[-2],
                  "step 27 " + std::to_string(2 * block.size() - 19) + "-" + end);
    }
    {
        // The second block becomes " 1 1 x\n"; the x sits 5 bytes into that line, after " 1 1 ",
        // which is where the failed reading must end.
        const std::string broken = block + " 1 1 x\n";
        MemorySource source(broken);
        Recorder recorder(broken);
        EXPECT_FALSE(read_rate_file(source, grid, &recorder).ok());
        EXPECT_EQ(recorder.lines.back(), "ends " + std::to_string(block.size() + 5));
    }
}

}  // namespace
}  // namespace rate
