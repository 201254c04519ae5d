// The I2 and F10.5 fields and the title line, character for character.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <rate/fields.hpp>
#include <string>

namespace rate {
namespace {

const double inf = std::numeric_limits<double>::infinity();

std::string f10_5(double v) {
    char out[f10_5_width];
    write_f10_5(out, v);
    return {out, f10_5_width};
}

std::string i2(std::int64_t v) {
    char out[i2_width];
    write_i2(out, v);
    return {out, i2_width};
}

// The field as an independent reference builds it: "%.5f" of the magnitude
// for the digits, then the sign and width rules.
std::string reference_f10_5(double v) {
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.5f", std::fabs(v));
    std::string text = digits;
    if (std::signbit(v) && text.find_first_of("123456789") != std::string::npos) text = "-" + text;
    if (text.size() > 10) return std::string(10, '*');
    return std::string(10 - text.size(), ' ') + text;
}

TEST(F10_5, Table) {
    struct Case {
        double value;
        const char* field;
    } table[] = {
        {0.5, "   0.50000"},
        {12.25, "  12.25000"},
        {-0.000001, "   0.00000"},  // rounds to zero: no minus
        {0.0, "   0.00000"},
        {-0.0, "   0.00000"},
        {0.7071068, "   0.70711"},
        {2.5, "   2.50000"},
        {90.0, "  90.00000"},
        {-10.0, " -10.00000"},
        {-54.321, " -54.32100"},
        {125.0, " 125.00000"},
        {20000.0, "**********"},
        {10000.0, "**********"},
        {-1000.0, "**********"},
        {9999.99999, "9999.99999"},   // exactly full: no blank
        {9999.999995, "**********"},  // rounds up to 10000
        {9999.999994, "9999.99999"},
        {-999.99999, "-999.99999"},
        {-999.999995, "**********"},
        {-0.000004, "   0.00000"},
        {-0.000005, "  -0.00001"},  // the double lies just above the tie
        {0.000005, "   0.00001"},
        {-0.000006, "  -0.00001"},
        {0.015625, "   0.01562"},  // an exact tie goes to even
        {0.046875, "   0.04688"},
        {1e-300, "   0.00000"},
        {4.9e-324, "   0.00000"},
        {1e300, "**********"},
        {inf, "       inf"},
        {-inf, "      -inf"},
        {std::numeric_limits<double>::quiet_NaN(), "       nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "       nan"},
    };
    for (const auto& c : table) {
        EXPECT_EQ(f10_5(c.value), c.field) << c.value;
        if (std::isfinite(c.value)) {
            EXPECT_EQ(f10_5(c.value), reference_f10_5(c.value)) << c.value;
        }
    }
}

// Values a hair either side of every tie of the fifth decimal, where a
// double product would round the wrong way.
TEST(F10_5, AgreesWithPrintfNearTies) {
    for (int units = 0; units < 2'000'000; units += 7) {
        const double tie = (units + 0.5) / 100000.0;
        for (double v : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e9), -tie}) {
            ASSERT_EQ(f10_5(v), reference_f10_5(v)) << std::hexfloat << v;
        }
    }
}

TEST(F10_5, AgreesWithPrintfOnRandomDoubles) {
    const std::uint64_t seed = 0x5eed'2026'1214ULL;
    std::uint64_t state = seed;
    for (int i = 0; i < 1'000'000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Any bit pattern, then folded into the interesting range half the time.
        double v;
        std::memcpy(&v, &state, sizeof v);
        if (!std::isfinite(v)) continue;
        if (i % 2 == 0) v = std::fmod(v, 20000.0);
        ASSERT_EQ(f10_5(v), reference_f10_5(v)) << std::hexfloat << v << " (seed " << seed << ")";
    }
}

// A list is its fields one by one, each after a comma, runs of one value
// and values that differ only in their bits included.
TEST(F10_5, ListIsItsFieldsInTurn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {0.5, 0.5, 0.5, -0.0, 0.0, 0.0,  90,   90,    -1e-9,   1e-9,
                             nan, nan, 2e4, 2e4,  inf, -inf, -inf, 12.25, -54.321, -54.321};
    std::string expected;
    for (double v : values)
        expected += "," + f10_5(v);
    std::string got(expected.size() + 11, '#');
    char* end = write_f10_5_list(got.data(), values, std::size(values));
    EXPECT_EQ(end - got.data(), static_cast<std::ptrdiff_t>(expected.size()));
    got.resize(expected.size());
    EXPECT_EQ(got, expected);
}

TEST(I2, Table) {
    struct Case {
        std::int64_t value;
        const char* field;
    } table[] = {
        {1, " 1"},
        {9, " 9"},
        {10, "10"},
        {43, "43"},
        {99, "99"},
        {0, " 0"},
        {-1, "-1"},
        {-9, "-9"},
        {-10, "**"},
        {100, "**"},
        {1'000'000'000'000, "**"},
    };
    for (const auto& c : table)
        EXPECT_EQ(i2(c.value), c.field) << c.value;
}

TEST(TitleLine, WindowNumbers) {
    struct Case {
        std::int32_t window;
        const char* line;
    } table[] = {
        {1, " Slip (m) and Rake (Deg) of Time Window 1"},
        {9, " Slip (m) and Rake (Deg) of Time Window 9"},
        {10, " Slip (m) and Rake (Deg) of Time Window 10"},
        {47, " Slip (m) and Rake (Deg) of Time Window 47"},
        {-2147483647 - 1, " Slip (m) and Rake (Deg) of Time Window -2147483648"},
    };
    for (const auto& c : table) {
        char out[title_line_capacity];
        EXPECT_EQ(std::string(out, write_title_line(out, c.window)), c.line);
    }
    char out[title_line_capacity];
    EXPECT_EQ(write_title_line(out, 1), 41U);
    EXPECT_EQ(write_title_line(out, 47), 42U);
}

}  // namespace
}  // namespace rate
