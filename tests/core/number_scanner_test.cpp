// The number scanner: the token of each shape of number, whatever the chunks,
// and its value against std::from_chars.

#include "number_scanner.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace rate {
namespace {

struct Scanned {
    NumberToken token;
    std::int64_t stop;  // where the cursor was left
};

Scanned scan_text(const std::string& text, std::size_t chunk = 0) {
    MemorySource source(text, chunk);
    ChunkCursor in(source);
    // As in the reader, which has looked at the place before it scans: the
    // first chunk is in, and a number with room after it meets the quick
    // paths.
    in.peek();
    Scanned s;
    scan_number(in, s.token);
    s.stop = in.offset();
    return s;
}

std::string kept(const NumberToken& t) {
    return {t.digits, static_cast<std::size_t>(t.significant)};
}

// What a token says about its text; the exponent's value only where a digit
// is significant (the token leaves it at 0 otherwise).
std::string describe(const Scanned& s) {
    const NumberToken& t = s.token;
    std::string d = std::string(t.negative ? "-" : "+") + (t.any_digit ? " digit" : " none") +
                    (t.point ? " point" : "") + (t.exponent ? " exponent" : "") + " [" + kept(t) +
                    "] scale " + std::to_string(t.scale) + " end " +
                    std::to_string(static_cast<int>(t.end));
    if (t.end != NumberEnd::bad_exponent) {
        d += " stop " + std::to_string(s.stop);
        if (t.significant != 0) d += " e" + std::to_string(t.exponent_value);
    }
    return d;
}

struct TokenCase {
    const char* name;
    std::string text;
    bool negative;
    bool any_digit;
    bool point;
    bool exponent;
    std::string digits;
    std::int64_t scale;
    std::int64_t exponent_value;
    NumberEnd end;
    std::int64_t stop;  // bytes the number takes
};

void PrintTo(const TokenCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string nines_45(45, '9');

using E = NumberEnd;
const TokenCase token_cases[] = {
    {"leading zeros go, trailing ones stay", "0012.3400E+5 ", false, true, true, true, "123400", -4,
     5, E::blank, 12},
    {"a point first", "-.5,", true, true, true, false, "5", -1, 0, E::comma, 3},
    {"sign-form exponent", "1.5-3/", false, true, true, true, "15", -1, -3, E::slash, 5},
    {"a count", "3*2.5", false, true, false, false, "3", 0, 0, E::asterisk, 1},
    {"sign-form exponent after no digit", ".+3,", false, false, true, true, "", 0, 0, E::comma, 3},
    {"two signs", "-+5\n", true, false, false, true, "", 0, 0, E::line_feed, 3},
    {"a letter after no digit is no exponent", ".E5", false, false, true, false, "", 0, 0, E::other,
     1},
    {"only zeros", "0.000", false, true, true, false, "", -3, 0, E::end_of_input, 5},
    {"Q is no exponent letter", "1.5Q3", false, true, true, false, "15", -1, 0, E::other, 3},
    {"D exponent", "2.5d-02\r\n", false, true, true, true, "25", -1, -2, E::carriage_return, 7},
    {"letter with no digit", "1.5E x", false, true, true, true, "15", -1, 0, E::bad_exponent, 0},
    {"exponent above the limit", "1e100000000 ", false, true, false, true, "1", 0, 0,
     E::bad_exponent, 0},
    {"exponent at the limit, zeros before it", "1e00000000099999999 ", false, true, false, true,
     "1", 0, 99'999'999, E::blank, 19},
    {"a byte from 0x80 ends a number", "7\xC3", false, true, false, false, "7", 0, 0, E::high_byte,
     1},
    {"forty digits kept, the rest scale", nines_45 + " ", false, true, false, false,
     std::string(40, '9'), 5, 0, E::blank, 45},
    {"forty digits kept, the rest dropped", "0.00" + nines_45 + "\t", false, true, true, false,
     std::string(40, '9'), -42, 0, E::blank, 49},
    {"zeros among the digits", "10203.0405060708090E-3 ", false, true, true, true,
     "102030405060708090", -13, -3, E::blank, 22},
    {"nothing at all", "", false, false, false, false, "", 0, 0, E::end_of_input, 0},
};

class Tokens : public ::testing::TestWithParam<TokenCase> {};

// Whole, in chunks of every size up to past the scanner's window, and with
// text after it that no scan should take.
TEST_P(Tokens, SayWhatTheTextHolds) {
    const TokenCase& c = GetParam();
    const Scanned whole = scan_text(c.text);
    const NumberToken& t = whole.token;
    EXPECT_EQ(t.negative, c.negative);
    EXPECT_EQ(t.any_digit, c.any_digit);
    EXPECT_EQ(t.point, c.point);
    EXPECT_EQ(t.exponent, c.exponent);
    EXPECT_EQ(kept(t), c.digits);
    EXPECT_EQ(t.scale, c.scale);
    EXPECT_EQ(t.end, c.end);
    if (c.end != NumberEnd::bad_exponent) {
        EXPECT_EQ(whole.stop, c.stop);
        if (t.significant != 0) {
            EXPECT_EQ(t.exponent_value, c.exponent_value);
        }
    }
    for (std::size_t chunk = 1; chunk <= 40; ++chunk) {
        EXPECT_EQ(describe(scan_text(c.text, chunk)), describe(whole)) << "chunks of " << chunk;
    }
    const std::string after = c.end == NumberEnd::end_of_input ? "" : std::string(64, ' ');
    EXPECT_EQ(describe(scan_text(c.text + after)), describe(whole)) << "with text after it";
}

INSTANTIATE_TEST_SUITE_P(NumberScanner, Tokens, ::testing::ValuesIn(token_cases),
                         [](const ::testing::TestParamInfo<TokenCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name + "_" + std::to_string(info.index);
                         });

// One token through a line of numbers, as the reader keeps it: each comes out
// as a fresh token would, whether its bytes repeat the one before or only
// begin like them.
TEST(NumberScanner, ATokenKeptFromNumberToNumber) {
    const std::vector<std::string> items = {
        "0.0000000E+00",
        "0.0000000E+00",
        "0.0000000E+01",
        "0.0000000E+00",
        "1.5",
        "1.5",
        "1.55",
        "1.5",
        "1.5E3",
        "1.5",
        "-1.5",
        "-1.5",
        "+",
        "+",
        "+5",
        "+5",
        "1.5-3",
        "1.5-3",
        "7",
        "7",
        "7.0",
        "77",
        "7",
    };
    const char separators[] = {' ', ',', '\n', '/', '\t', '\r'};
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += items[i] + separators[i % std::size(separators)];
    text += std::string(40, ' ');
    MemorySource source(text);
    ChunkCursor in(source);
    NumberToken kept_token;
    for (std::size_t i = 0; i < items.size(); ++i) {
        scan_number(in, kept_token);
        const std::string fresh =
            describe(scan_text(items[i] + separators[i % std::size(separators)]));
        std::string again = describe({kept_token, static_cast<std::int64_t>(items[i].size())});
        EXPECT_EQ(again, fresh) << "item " << i << ": " << items[i];
        in.advance();  // the separator
    }
}

// A number of every length from 1 to 60 characters, cut by a chunk's end at
// every place: the token never depends on where the cuts fall.
TEST(NumberScanner, LongNumbersCutAnywhere) {
    for (std::size_t length = 1; length <= 60; ++length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += static_cast<char>('0' + (i * 7 + 3) % 10);
        if (length > 4) text[length / 3] = '.';
        if (length > 8) text.replace(length - 4, 2, "E-");
        text += ",";
        const std::string whole = describe(scan_text(text + std::string(40, ' ')));
        for (std::size_t chunk = 1; chunk <= length + 2; ++chunk) {
            ASSERT_EQ(describe(scan_text(text, chunk)), whole) << text << " in chunks of " << chunk;
        }
    }
}

// The word-at-a-time classification agrees with the vector one, and with the
// rules, on every byte in every position.
TEST(NumberScanner, ClassifiesBytesAlikeEitherWay) {
    char bytes[32] = {};
    for (int b = 0; b < 256; ++b) {
        for (int at = 0; at < 16; ++at) {
            std::memset(bytes, '5', sizeof bytes);
            bytes[at] = static_cast<char>(b);
            const scan_detail::ByteMasks word = scan_detail::classify_words(bytes);
            const scan_detail::ByteMasks vector = scan_detail::classify(bytes);
            ASSERT_EQ(word.digits, vector.digits) << "byte " << b << " at " << at;
            ASSERT_EQ(word.zeros, vector.zeros) << "byte " << b << " at " << at;
            ASSERT_EQ((word.digits >> at) & 1, b >= '0' && b <= '9' ? 1U : 0U);
            ASSERT_EQ((word.zeros >> at) & 1, b == '0' ? 1U : 0U);
        }
    }
}

// The value of a number as the standard conversion gives it for the same
// text: exponent letters D and d and the sign form made into an 'e'.
double reference_value(const std::string& text, bool& all_zero) {
    std::string c;
    all_zero = true;
    bool mantissa = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == 'D' || ch == 'd' || ch == 'E' || ch == 'e') {
            c += 'e';
            mantissa = false;
        } else if ((ch == '+' || ch == '-') && i > 0 && mantissa) {
            c += 'e';
            c += ch;
            mantissa = false;
        } else {
            if (mantissa && ch >= '1' && ch <= '9') all_zero = false;
            c += ch;
        }
    }
    const char* first = c.data();
    if (*first == '+') ++first;  // from_chars takes no plus sign
    double v = 0.0;
    const auto [end, ec] = std::from_chars(first, c.data() + c.size(), v);
    EXPECT_EQ(end, c.data() + c.size()) << text;
    if (ec == std::errc::result_out_of_range) {
        v = std::numeric_limits<double>::quiet_NaN();  // not compared
    }
    return v;
}

// Bit for bit against std::from_chars on random numbers of every shape, most
// of them where the exact path (digits below 2^53, a power of ten within 22)
// applies, the others around its edges and beyond. Up to 40 significant
// digits, where keeping the first 40 changes nothing.
TEST(NumberScanner, ValuesAgreeWithFromChars) {
    const std::uint32_t seed = 20261216;
    std::mt19937 random(seed);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int exact_path = 0;
    for (int i = 0; i < 200'000; ++i) {
        std::string n;
        if (pick(2) != 0) n += pick(2) != 0 ? '-' : '+';
        const int shape = pick(10);
        // Lengths: short, around the 15 to 17 digits of 2^53, up to 40.
        const int digits = shape < 6 ? 1 + pick(12) : shape < 9 ? 14 + pick(6) : 20 + pick(21);
        for (int z = pick(4); z > 0; --z)
            n += '0';
        const int point = pick(digits + 2) - 1;  // -1: none
        for (int d = 0; d < digits; ++d) {
            if (d == point) n += '.';
            n += static_cast<char>('0' + pick(10));
        }
        if (point == digits) n += '.';
        if (pick(5) != 0) {
            const int power = shape < 8 ? pick(51) - 25 : pick(700) - 350;
            const char letters[] = "EeDd";
            if (pick(5) == 0) {
                n += power < 0 ? '-' : '+';  // the sign form
            } else {
                n += letters[pick(4)];
                if (power < 0 || pick(2) != 0) n += power < 0 ? '-' : '+';
            }
            n += std::to_string(std::abs(power));
        }
        const Scanned s = scan_text(n + " ");
        ASSERT_EQ(s.token.end, NumberEnd::blank) << n << " (seed " << seed << ")";
        // With room after it, the number is in reach of the quick paths.
        ASSERT_EQ(describe(scan_text(n + " " + std::string(40, ' '))), describe(s))
            << n << " (seed " << seed << ")";
        if (!s.token.any_digit) continue;
        bool all_zero = false;
        const double want = reference_value(n, all_zero);
        if (std::isnan(want)) continue;
        const double got = number_value(s.token);
        const std::int64_t power = s.token.scale + s.token.exponent_value;
        exact_path += s.token.significant > 0 && s.token.significant <= 19 &&
                      s.token.mantissa <= (std::uint64_t{1} << 53) && power >= -22 && power <= 22;
        if (all_zero) {
            // +0.0 whatever the sign
            ASSERT_EQ(std::signbit(got), false) << n << " (seed " << seed << ")";
            ASSERT_EQ(got, 0.0) << n << " (seed " << seed << ")";
        } else {
            ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                << n << " read as " << got << ", from_chars gives " << want << " (seed " << seed
                << ")";
        }
    }
    // The sweep is for the exact path above all.
    EXPECT_GT(exact_path, 100'000) << "seed " << seed;
}

}  // namespace
}  // namespace rate
