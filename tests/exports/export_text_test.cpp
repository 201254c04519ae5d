// The exports' text: each kind of number as the header promises, read back
// by strtod as the same double, and pieces handed over whole lines at a time.

#include "exports/export_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

using rate::inspect::ExportText;

std::string text_of(double value) {
    rate::StringByteSink sink;
    ExportText out(sink);
    out.number(value);
    EXPECT_TRUE(out.finish());
    return sink.text();
}

// Right-aligned in a column: blanks before the number, never a digit cut.
TEST(ExportText, AlignedNumbersFillTheirColumnFromTheLeft) {
    const struct {
        double value;
        std::size_t width;
        const char* text;
    } cases[] = {
        {3.5, 6, "   3.5"},
        {-0.25, 5, "-0.25"},
        // Wider than the column: whole, the column's edge moves.
        {1234567.0, 3, "1.234567e+06"},
        {0.0, 0, "0"},
    };
    for (const auto& c : cases) {
        rate::StringByteSink sink;
        ExportText out(sink);
        out.aligned(c.value, c.width);
        EXPECT_TRUE(out.finish());
        EXPECT_EQ(sink.text(), c.text) << c.value;
        EXPECT_EQ(ExportText::width_of(c.value), text_of(c.value).size()) << c.value;
    }
}

// Each piece as it was handed over.
class Pieces final : public rate::ByteSink {
public:
    bool write(std::string_view bytes) noexcept override {
        pieces.emplace_back(bytes);
        return true;
    }
    std::vector<std::string> pieces;
};

TEST(ExportText, NumbersInTheStyleOfPercentGReadBackExactly) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {35.0, "35"},  // whole numbers without a point
        {-55.0, "-55"},
        {0.0001, "0.0001"},  // %g's last fixed-point value
        {0.00001, "1e-05"},
        {4e10, "4e+10"},
        {123456.5, "123456.5"},  // %g's precision 6 sets where exponents begin
        {1234567.0, "1.234567e+06"},
        {1.0277259917589879e20, "1.027725991758988e+20"},  // 16 digits suffice
        {88.13010235415598, "88.13010235415598"},          // every digit a double needs
        {5e-301, "5e-301"},
        {-0.0, "-0"},
        {inf, "inf"},
        {-inf, "-inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_of(c.value), c.text);
        const double read = std::strtod(c.text, nullptr);
        EXPECT_TRUE(read == c.value && std::signbit(read) == std::signbit(c.value)) << c.text;
    }
    EXPECT_EQ(text_of(std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(ExportText, FieldsAreBlankSeparatedAndPiecesEndWithALine) {
    Pieces sink;
    const std::vector<std::string>& pieces = sink.pieces;
    ExportText out(sink);
    out.text("POINTS");
    out.field(946);
    out.field(2.5);
    ASSERT_TRUE(out.end_line());
    EXPECT_TRUE(pieces.empty()) << "a short text waits for more";
    // Lines of 100 bytes until a piece has gathered: it ends with a line.
    const std::string line(99, 'x');
    for (int i = 0; i < 1000; ++i) {
        out.text(line);
        ASSERT_TRUE(out.end_line());
    }
    ASSERT_TRUE(out.finish());
    ASSERT_GE(pieces.size(), 2U);
    EXPECT_TRUE(pieces[0].starts_with("POINTS 946 2.5\n"));
    for (const auto& piece : pieces)
        EXPECT_EQ(piece.back(), '\n');
    std::size_t total = 0;
    for (const auto& piece : pieces)
        total += piece.size();
    EXPECT_EQ(total, 15U + 1000U * 100U);
}

}  // namespace
