// The free-format grammar, one read step at a time, on text in memory.
//
// Every case is read whole, then again with the text cut into chunks of 1, 2,
// 7 and 40 bytes (every boundary of the text falls on a buffer boundary, and
// a number's 16 bytes meet a chunk's end at every place), with a line of
// padding after it that no step reaches (so that every number has all the
// look-ahead any path of the scanner wants), with an observer, and, where the
// text has no CR of its own, with CR LF line ends: all must agree.

#include "free_format_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "read_properties.hpp"

namespace rate {
namespace {

using namespace std::string_literals;

// Marks a destination that no value reached.
constexpr double U = -777.0;
const double inf = std::numeric_limits<double>::infinity();

struct Outcome {
    std::vector<double> values;  // every destination of the steps that ran
    ReadFailure failure = ReadFailure::none;
    std::size_t failed_step = 0;  // 0-based, when failure != none
    TextPosition position{};
};

Outcome read_steps(const std::string& text, const std::vector<int>& steps, std::size_t chunk = 0,
                   ReadObserver* observer = nullptr) {
    MemorySource source(text, chunk);
    FreeFormatReader reader(source, observer);
    Outcome out;
    for (std::size_t s = 0; s < steps.size(); ++s) {
        std::vector<double> dest(static_cast<std::size_t>(steps[s]), U);
        out.failure = reader.read_step(dest.data(), steps[s]);
        out.values.insert(out.values.end(), dest.begin(), dest.end());
        if (out.failure != ReadFailure::none) {
            out.failed_step = s;
            out.position = reader.failure_position();
            break;
        }
    }
    return out;
}

// Bit for bit, so that -0.0 and +0.0 differ.
std::string show(const std::vector<double>& v) {
    std::string s;
    for (double x : v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s%.17g", s.empty() ? "" : " ", x);
        s += buf;
    }
    return s;
}
bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

std::string with_crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

struct Case {
    const char* what;
    std::string text;
    std::vector<int> steps;
    std::vector<double> values;  // of the steps that ran, failed one included
    ReadFailure failure = ReadFailure::none;
};

// Test names and failure messages show the case's name, never its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

constexpr auto none = ReadFailure::none;
constexpr auto list_in = ReadFailure::list_in_end_of_file;
constexpr auto read_start = ReadFailure::read_start_end_of_file;
constexpr auto invalid = ReadFailure::invalid_number;
constexpr auto bad_count = ReadFailure::bad_repetition_count;
constexpr auto exponent = ReadFailure::exponent_field;

const std::string forty_nines(40, '9');

const Case cases[] = {
    // Values, separators and the rest-of-line rule
    {"one step on its line", "1 2 3 4 5\n", {5}, {1, 2, 3, 4, 5}},
    {"tabs are blanks", "1\t2 \t3\n", {3}, {1, 2, 3}},
    {"a step over two lines", "1 2 3 4 5 6\n7 8 9 10\n", {10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {"extra values on the line are dropped", "1 2 3 4\n5\n", {2, 1}, {1, 2, 5}},
    {"empty lines before a step", "\n\n  \n 4\n", {1}, {4}},
    {"blank-comma-blank is one separator", "1 , 2 ,3\n", {3}, {1, 2, 3}},
    {"number forms", "12 12. .5 -.5 +7 12.50 007\n", {7}, {12, 12, .5, -.5, 7, 12.5, 7}},

    // Runs of one number, read as copies of the bytes before them where
    // there is room: each copy must still be the same blanks, the same
    // number and a separator.
    {"a run of one number", "1.5 1.5 1.5 1.5 1.5\n", {5}, {1.5, 1.5, 1.5, 1.5, 1.5}},
    {"a run longer than its step", "7 7 7 7 7\n8\n", {3, 1}, {7, 7, 7, 8}},
    {"a copy that goes on is another number",
     "1.5 1.5 1.5 1.55 1.5\n",
     {5},
     {1.5, 1.5, 1.5, 1.55, 1.5}},
    {"a copy with another exponent", "1E2 1E2 1E2 1E3\n", {4}, {100, 100, 100, 1000}},
    {"the gaps of a run change", "2  2  2 2\t2\n", {5}, {2, 2, 2, 2, 2}},
    {"a run ended by a comma", "3 3 3,4\n", {4}, {3, 3, 3, 4}},
    {"a run ended by a slash", "3 3 3/ 4\n", {4}, {3, 3, 3, U}},
    {"a run ended by the line end", "3 3 3\n4\n", {4}, {3, 3, 3, 4}},
    {"a run over two lines", "6 6 6\n 6 6 6\n", {6}, {6, 6, 6, 6, 6, 6}},
    {"commas in the gaps of a run", "5 5 ,5 ,,5\n", {5}, {5, 5, 5, U, 5}},
    {"a run of fields longer than 16 bytes",
     "1.2345678901234E+05   1.2345678901234E+05   1.2345678901234E+05\n",
     {3},
     {123456.78901234, 123456.78901234, 123456.78901234}},
    {"a copy followed by a letter", "9 9 9x 9\n", {4}, {9, 9, 9, U}, invalid},
    {"a copy followed by a letter, the step full", "9 9 9x\n8\n", {3, 1}, {9, 9, 9, 8}},

    // Nulls and slashes
    {"two commas make a null", "1,,3\n", {3}, {1, U, 3}},
    {"a comma first is a null", ",2 3\n", {3}, {U, 2, 3}},
    {"null from a comma opening the next line", "1\n,3\n", {3}, {1, U, 3}},
    {"a comma ending the line is a separator", "1,\n3\n", {2}, {1, 3}},
    {"slash ends the step, rest of line dropped", "1 2 3 / 4 5\n6\n", {5, 1}, {1, 2, 3, U, U, 6}},
    {"slash straight after a number", "1/2\n", {2}, {1, U}},
    {"slash first leaves the step empty", "/\n5\n", {2, 1}, {U, U, 5}},
    {"a sign or point alone before a comma is a null", "+,.,-/\n", {4}, {U, U, U, U}},
    // The sign form of an exponent follows any mantissa, also one with no
    // digit; the item still has no digit.
    {"sign-form exponent after no digit, before a comma: null", ".+3,-+5,7\n", {3}, {U, U, 7}},
    {"sign-form exponent after no digit, before a slash: null", "-+5/ 7\n", {2}, {U, U}},

    // Repeat forms
    {"count and value", "3*2.5 7 8\n", {5}, {2.5, 2.5, 2.5, 7, 8}},
    {"count and blank: nulls", "4* 9\n", {5}, {U, U, U, U, 9}},
    {"count and comma: nulls, comma is their separator", "3*,5\n", {4}, {U, U, U, 5}},
    {"count and line end: nulls", "2*\n5\n", {3}, {U, U, 5}},
    {"count beyond the step is dropped", "12*0\n9\n", {10, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9}},
    {"repetition never carries into the next step", "3*7\n8\n", {2, 1}, {7, 7, 8}},
    {"comma after a repeated item", "3*7,8\n", {4}, {7, 7, 7, 8}},
    {"nulls then a value", "3* 5\n", {4}, {U, U, U, 5}},
    {"plus sign on a count", "+2*5\n", {2}, {5, 5}},
    {"leading zeros of a count", "0003*1\n", {3}, {1, 1, 1}},
    {"count of 40 digits", forty_nines + "*4\n", {3}, {4, 4, 4}},
    {"count beyond 32 bits covers the step", "99999999999*1\n", {3}, {1, 1, 1}},
    {"count of 10^30", "1000000000000000000000000000000*2\n", {2}, {2, 2}},
    {"one count per item", "2*3*4\n", {2}, {3, 3}},
    {"sign or point alone after a count is a null", "2*- 2*.\n5\n", {5}, {U, U, U, U, 5}},
    {"repeat slash", "2*/\n", {3}, {U, U, U}},
    {"count, then a sign and a sign-form exponent: nulls", "3*-+5 7\n", {4}, {U, U, U, 7}},
    {"count, then a point and a sign-form exponent: nulls", "2*.-1\n5\n", {3}, {U, U, 5}},

    // Exponents
    {"exponent letters and sign form",
     "1.5E3 1.5e3 1.5D3 1.5d3 1.5+3\n",
     {5},
     {1500, 1500, 1500, 1500, 1500}},
    {"signed exponents", "1.5E+03 25e-1 1.5-3\n", {3}, {1500, 2.5, 0.0015}},
    {"sign-form exponent ends at the point", "1.5-2.0\n", {2}, {0.015, 0.0}},
    {"Q is no exponent letter: rest dropped", "1.5Q3\n", {1}, {1.5}},
    {"largest exponent", "1E99999999 1E-99999999\n", {2}, {inf, 0}},
    {"leading zeros of an exponent do not count", "1E000000000099999999\n", {1}, {inf}},
    {"beyond the double range", "1e400 -1e400 1e-400 -1e-400\n", {4}, {inf, -inf, 0.0, -0.0}},
    {"minus zero reads as plus zero", "-0.0 -0 -0e5\n", {3}, {0.0, 0.0, 0.0}},
    {"forty significant digits, then scaled",
     "123456789012345678901234567890123456789012345\n",
     {1},
     {std::strtod("1234567890123456789012345678901234567890e5", nullptr)}},
    {"forty significant digits, fraction dropped",
     "0.000123456789012345678901234567890123456789012345\n",
     {1},
     {std::strtod("0.0001234567890123456789012345678901234567890", nullptr)}},

    // Line consumption
    {"zero-value steps consume one line each", "text\n1 2 3\n4\n", {0, 0, 1}, {4}},
    {"an extra empty line shifts the consumed pair", "\nx\ny\n", {0, 0, 1}, {U}, invalid},
    {"last line without its line end", "1 2\n3", {2, 1}, {1, 2, 3}},
    {"anything after the last value of the file", "1 2\n3 junk", {2, 1}, {1, 2, 3}},

    // End of file
    {"empty input", "", {1}, {U}, list_in},
    {"only blanks and line ends", "  \n\n \t\n", {1}, {U}, list_in},
    {"input ends inside a step", "1 2\n", {3}, {1, 2, U}, list_in},
    {"input ends in a number before the step is full", "1 2", {3}, {1, 2, U}, list_in},
    {"a step after a line with no end", "1 2", {2, 1}, {1, 2, U}, read_start},
    {"a step after a consumed line at the end", "1\n", {1, 0, 1}, {1, U}, read_start},
    {"pending repetition at the end of the input", "3*5", {3}, {5, U, U}, list_in},

    // Bad items
    {"a letter", "abc\n", {1}, {U}, invalid},
    {"a quote", "'1'\n", {1}, {U}, invalid},
    {"a sign alone before a blank", "- 1\n", {1}, {U}, invalid},
    {"a point alone before a line end", ".\n", {1}, {U}, invalid},
    {"needed item after an ended number", "1.5Q3 2\n", {2}, {1.5, U}, invalid},
    {"the item after a count", "3*x\n", {3}, {U, U, U}, invalid},
    {"a count at the end of the input", "3*", {3}, {U, U, U}, invalid},
    {"zero count", "0*5\n", {1}, {U}, bad_count},
    {"negative count", "-2*5\n", {1}, {U}, bad_count},
    {"no count", "*5\n", {1}, {U}, bad_count},
    {"sign and no count", "+*5\n", {1}, {U}, bad_count},
    {"count of 41 digits", std::string("1").append(40, '0').append("*5\n"), {1}, {U}, bad_count},
    {"second count of an item", "2*3*4\n", {3}, {3, 3, U}, bad_count},
    {"letter with no exponent digit", "1.5E \n", {1}, {U}, exponent},
    {"sign with no exponent digit", "1.5+ \n", {1}, {U}, exponent},
    {"exponent letter at the line end", "2e\n", {1}, {U}, exponent},
    {"exponent above the limit", "1E100000000\n", {1}, {U}, exponent},
    {"two signs and no digit", "+- \n", {1}, {U}, exponent},
    {"a count, two signs and no digit", "3*-+\n", {3}, {U, U, U}, exponent},
    {"exponent of an item with no digit above the limit", ".+100000000,\n", {1}, {U}, exponent},
    {"sign-form exponent after no digit, before a blank", "-+5 \n", {1}, {U}, invalid},
    {"no letter form after no digit", ".E5,\n", {1}, {U}, invalid},
    // after a first number, with room to spare in the buffer: the common
    // shapes' quick path meets it
    {"exponent of many digits",
     "1 3.1E+22222222222222222200" + std::string(60, ' ') + "\n",
     {2},
     {1, U},
     exponent},
    {"negative exponent above the limit", "1E-100000000\n", {1}, {U}, exponent},

    // Bytes with no role in the format
    {"NUL where an item is expected", "1\0 2\n"s, {2}, {1, U}, invalid},
    {"NUL after the step's last value", "1\0 2\n3\n"s, {1, 1}, {1, 3}},
    {"form feed", "\f1\n", {1}, {U}, invalid},
    {"0x1A has no special meaning", "1\x1A\n2\n\x1A\n", {1, 1, 1}, {1, 2, U}, invalid},
    {"byte 0x80 and up where an item is expected", "\xC3\xA9\n", {1}, {U}, invalid},
    {"byte 0x80 and up straight after a number", "1\xC3\n", {1}, {U}, invalid},
    {"byte 0x80 and up after a blank is rest of line", "1 \xC3\n2\n", {1, 1}, {1, 2}},
};

class Grammar : public ::testing::TestWithParam<Case> {};

// A line that no step reaches: it would change values if it were read.
const std::string padding =
    "\n" + std::string(40, '9') + " 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9\n";

TEST_P(Grammar, ReadsAsTheRulesSay) {
    const Case& c = GetParam();
    const Outcome whole = read_steps(c.text, c.steps);
    EXPECT_EQ(whole.failure, c.failure);
    EXPECT_TRUE(same_bits(whole.values, c.values))
        << "got      " << show(whole.values) << "\nexpected " << show(c.values);

    // Unread text after the case, except where its outcome is the end of
    // the input itself.
    const bool ends_the_input =
        c.text.empty() || c.text.back() != '\n' || c.failure == list_in || c.failure == read_start;
    if (!ends_the_input) {
        const Outcome padded = read_steps(c.text + padding, c.steps);
        EXPECT_EQ(padded.failure, whole.failure) << "with text after it";
        EXPECT_TRUE(same_bits(padded.values, whole.values))
            << "with text after it: " << show(padded.values);
        EXPECT_EQ(padded.position.line, whole.position.line) << "with text after it";
        EXPECT_EQ(padded.position.column, whole.position.column) << "with text after it";
    }

    fuzz::AccountCheck account(c.text, false);
    const Outcome observed = read_steps(c.text, c.steps, 1, &account);
    EXPECT_EQ(observed.failure, whole.failure) << "observed";
    EXPECT_TRUE(same_bits(observed.values, whole.values)) << "observed";
    EXPECT_EQ(observed.position.line, whole.position.line) << "observed";
    EXPECT_EQ(observed.position.column, whole.position.column) << "observed";
    EXPECT_EQ(account.broken, std::vector<std::string>{});

    for (std::size_t chunk : {1, 2, 7, 40}) {
        const Outcome cut = read_steps(c.text, c.steps, chunk);
        EXPECT_EQ(cut.failure, whole.failure) << "chunks of " << chunk;
        EXPECT_TRUE(same_bits(cut.values, whole.values)) << "chunks of " << chunk;
        EXPECT_EQ(cut.position.line, whole.position.line) << "chunks of " << chunk;
        EXPECT_EQ(cut.position.column, whole.position.column) << "chunks of " << chunk;
    }
    if (c.text.find('\r') == std::string::npos) {
        const Outcome crlf = read_steps(with_crlf(c.text), c.steps, 1);
        EXPECT_EQ(crlf.failure, whole.failure) << "with CR LF";
        EXPECT_TRUE(same_bits(crlf.values, whole.values)) << "with CR LF: " << show(crlf.values);
    }
}

INSTANTIATE_TEST_SUITE_P(FreeFormat, Grammar, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p != '\0'; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name + "_" + std::to_string(info.index);
                         });

// A CR is part of a line end only directly before an LF.
TEST(FreeFormatLineEnds, LoneCarriageReturn) {
    struct CrCase {
        std::string text;
        std::vector<int> steps;
        std::vector<double> values;
        ReadFailure failure;
    } table[] = {
        {"1\r\n2\r\n", {1, 1}, {1, 2}, none},
        {"1 \r2\n", {2}, {1, U}, invalid},     // where an item is expected
        {"1\r2\n3\n", {1, 1}, {1, 3}, none},   // after the last value: rest of line
        {"1\r\r\n2\n", {1, 1}, {1, 2}, none},  // CR CR LF: the line ends at the LF
        {"2*\r\n5\n", {3}, {U, U, 5}, none},   // count and CR LF: nulls
        {"2*\r5\n", {3}, {U, U, U}, invalid},  // count and a lone CR
        {"1\r", {2}, {1, U}, invalid},         // lone CR at the end of the input
    };
    for (const auto& c : table) {
        for (std::size_t chunk : {0, 1}) {
            const Outcome got = read_steps(c.text, c.steps, chunk);
            EXPECT_EQ(got.failure, c.failure) << testing::PrintToString(c.text);
            EXPECT_TRUE(same_bits(got.values, c.values))
                << testing::PrintToString(c.text) << ": " << show(got.values);
        }
    }
}

// The position names the offending item's first byte, or the end of the input.
TEST(FreeFormatPositions, FailuresSayWhere) {
    struct PositionCase {
        std::string text;
        std::vector<int> steps;
        std::int64_t line;
        std::int64_t column;
    } table[] = {
        {"1 2\n  3 x\n", {4}, 2, 5},      // invalid number at the x
        {"1\n\n   0*4\n", {1, 2}, 3, 4},  // bad count at its first digit
        {"1.5E+x\n", {1}, 1, 1},          // exponent field: the item
        {"1 2\n3\n", {4}, 3, 1},          // list in: the end of the input
        {"1 2\r\n3\r\n", {4}, 3, 1},
        {"1\n2", {1, 1, 1}, 2, 2},   // read start: the end of the input
        {"1 \r2\n", {2}, 1, 3},      // the lone CR itself
        {"  3*-+ \n", {1}, 1, 3},    // exponent field after a count: the count
        {"1 2.5\xC3\n", {2}, 1, 6},  // a byte from 0x80 after a number: that byte
        // a number longer than the scanner's 16 bytes: its first byte
        {"7 " + std::string(30, '1') + ".5E\n", {2}, 1, 3},
    };
    for (const auto& c : table) {
        for (std::size_t chunk : {0, 1, 40}) {
            const Outcome got = read_steps(c.text, c.steps, chunk);
            ASSERT_NE(got.failure, none) << testing::PrintToString(c.text);
            EXPECT_EQ(got.position.line, c.line) << testing::PrintToString(c.text);
            EXPECT_EQ(got.position.column, c.column) << testing::PrintToString(c.text);
        }
    }
}

// Decimal to double against an independent conversion: every number strtod
// reads the same way (D mapped to E) must come out bit-identical.
TEST(FreeFormatNumbers, AgreeWithStrtod) {
    const unsigned seed = 20261214;
    std::string text;
    std::vector<std::string> numbers;
    unsigned state = seed;
    auto next = [&state] {
        state = state * 1103515245U + 12345U;
        return state >> 8;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string n;
        if (next() % 2) n += '-';
        int digits = 1 + static_cast<int>(next() % 25);
        int point = static_cast<int>(next() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point) n += '.';
            n += static_cast<char>('0' + next() % 10);
        }
        const char letters[] = "EeDd";
        n += letters[next() % 4];
        n += std::to_string(static_cast<int>(next() % 700) - 350);
        numbers.push_back(n);
        text += n + "\n";
    }
    MemorySource source(text, 4096);
    FreeFormatReader reader(source);
    for (const std::string& n : numbers) {
        double got = U;
        ASSERT_EQ(reader.read_step(&got, 1), none) << n << " (seed " << seed << ")";
        std::string c = n;
        for (char& ch : c) {
            if (ch == 'D' || ch == 'd') ch = 'E';
        }
        const double want = std::strtod(c.c_str(), nullptr);
        // The sign of a zero is the table's business.
        EXPECT_TRUE(std::memcmp(&got, &want, sizeof got) == 0 || (got == 0.0 && want == 0.0))
            << n << " read as " << got << ", strtod gives " << want << " (seed " << seed << ")";
    }
}

// Input in one large chunk and input one byte at a time must read the same:
// values bit for bit, failures and their places, and the observer's account. Random lines of
// numbers of every shape, runs of one number, nulls, repeats and bad items, with every separator.
TEST(FreeFormatNumbers, LargeChunksAgreeWithSingleBytes) {
    const std::string items[] = {
        "0",
        "-0",
        "+5",
        "5.",
        ".5",
        "-.5",
        "007.250",
        "12",
        "-3.25",
        "1.5E3",
        "1.5e-3",
        "-2.5E+03",
        "2.4000000E+00",
        "-1.2345678E-03",
        "0.0000000E+00",
        "-0.0000000E+00",
        "1.5D3",
        "1.5d-3",
        "1.5+3",
        "1.5-3",
        "1E0000",
        "1E12345",
        "1E99999",
        "1e400",
        "-1e400",
        "1e-400",
        "-1e-400",
        "4.9e-324",
        "2.2250738585072011e-308",
        "1.7976931348623157e308",
        "0.000000000000000000000000000000000000001",
        forty_nines,
        forty_nines + "9",
        "1" + std::string(45, '0'),
        "." + forty_nines,
        "1.5",
        "-1.5",
        "15",
        "0.0",
        "1.50",
        "3*2.5",
        "2*",
        "2*-1.5E2",
        "",
        "1.5Q3",
        "x",
        "1.5E",
        "-",
        "1\xC3",
    };
    const std::string separators[] = {" ", "  ", "\t", ",", " , ", ",,", "\n", "\r\n", " /", "\r"};
    std::size_t pick = 0;
    unsigned state = 20261215;
    auto next = [&state](unsigned n) {
        state = state * 1103515245U + 12345U;
        return (state >> 8) % n;
    };
    for (int round = 0; round < 300; ++round) {
        std::string text;
        std::vector<int> steps;
        for (int line = 0; line < 12; ++line) {
            const unsigned count = 1 + next(12);
            for (unsigned i = 0; i < count; ++i) {
                // runs of one item often, bad items seldom, so that most
                // rounds run to the end
                if (next(3) != 0) {
                    pick = next(100) < 97 ? next(std::size(items) - 5) : next(std::size(items));
                }
                text += items[pick];
                text += i + 1 < count ? separators[next(std::size(separators))] : "\n";
            }
            steps.push_back(static_cast<int>(next(11)));
        }
        const Outcome whole = read_steps(text, steps);
        const Outcome bytes = read_steps(text, steps, 1);
        const std::string where = testing::PrintToString(text);
        fuzz::AccountCheck whole_account(text, false);
        fuzz::AccountCheck byte_account(text, false);
        const Outcome observed = read_steps(text, steps, 0, &whole_account);
        read_steps(text, steps, 1, &byte_account);
        ASSERT_TRUE(observed.failure == whole.failure && same_bits(observed.values, whole.values))
            << where;
        ASSERT_EQ(whole_account.broken, std::vector<std::string>{}) << where;
        ASSERT_EQ(whole_account.digest, byte_account.digest) << where;
        ASSERT_EQ(whole.failure, bytes.failure) << where;
        ASSERT_TRUE(same_bits(whole.values, bytes.values))
            << where << "\nwhole: " << show(whole.values) << "\nbytes: " << show(bytes.values);
        ASSERT_EQ(whole.position.line, bytes.position.line) << where;
        ASSERT_EQ(whole.position.column, bytes.position.column) << where;
    }
}

TEST(FreeFormatHugeInput, LongNumberAndLongLine) {
    // 100,000 digits before the point: the value keeps its magnitude.
    const std::string digits = std::string("1").append(99'999, '0');
    Outcome got = read_steps(digits + "\n", {1}, 4096);
    EXPECT_EQ(got.failure, none);
    EXPECT_EQ(got.values[0], inf);
    got = read_steps(std::string("0.").append(99'999, '0').append("1e100003\n"), {1}, 4096);
    EXPECT_EQ(got.failure, none);
    EXPECT_EQ(got.values[0], 1000.0);
    // A 10 MB line after the step's value is skipped without being kept.
    got = read_steps(std::string("5 ").append(10'000'000, 'x').append("\n6\n"), {1, 1}, 65536);
    EXPECT_EQ(got.failure, none);
    EXPECT_EQ(got.values, (std::vector<double>{5, 6}));
}

}  // namespace
}  // namespace rate

namespace rate {
namespace {

// Hands out its text, then fails the next read.
class FailingSource final : public ByteSource {
public:
    explicit FailingSource(std::string text) : text_(std::move(text)) {}
    Chunk next_chunk() noexcept override {
        if (done_) return {nullptr, 0, EIO};
        done_ = true;
        return {text_.data(), text_.size(), 0};
    }

private:
    std::string text_;
    bool done_ = false;
};

// A failed read is reported as such wherever it strikes, even where the end
// of the input would have been no failure.
TEST(FreeFormatReadErrors, AreNeverTakenForTheEnd) {
    struct Case {
        std::string text;
        std::vector<int> steps;
    } table[] = {
        {"1 2\n", {2, 1}},  // looking for the next item
        {"1 2", {2}},       // skipping the rest of the last line
        {"1 2", {3}},       // just after a number
    };
    for (const auto& c : table) {
        FailingSource source(c.text);
        FreeFormatReader reader(source);
        ReadFailure failure = none;
        for (int n : c.steps) {
            std::vector<double> dest(static_cast<std::size_t>(n));
            failure = reader.read_step(dest.data(), n);
            if (failure != none) break;
        }
        EXPECT_EQ(failure, ReadFailure::read_error) << ::testing::PrintToString(c.text);
        EXPECT_EQ(reader.system_error(), EIO);
        EXPECT_EQ(failure_operation(failure), "list in");
        EXPECT_EQ(failure_reason(failure, EIO), "Input/output error");
    }
}

}  // namespace
}  // namespace rate
