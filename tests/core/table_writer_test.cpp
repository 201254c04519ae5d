// The block of one window, gathered from the sink and compared byte for byte.

#include <gtest/gtest.h>

#include <functional>
#include <rate/table_writer.hpp>
#include <string>

#include "support/test_support.hpp"

namespace rate {
namespace {

// Allocates tables of the given shape, lets fill set them, writes the window to a string sink and
// returns the bytes; a failed write is flagged but its text is still returned.
std::string written(GridShape shape, const std::function<void(WindowTables&)>& fill,
                    std::int32_t window = 1) {
    WindowTables tables = WindowTables::allocate(shape).value();
    fill(tables);
    StringSink sink;
    EXPECT_TRUE(write_window(window, tables, sink));
    return sink.text();
}

TEST(TableWriter, TinyGridByHand) {
    const std::string got = written(
        {2, 3},
        [](WindowTables& t) {
            // Chosen for the format's edges: -0.000001 and 1e-9 round to 0.00000 with no sign, and
            // 20000 needs 11 characters, so its 10-wide field is filled with asterisks.
            const double slip[2][3] = {{0.5, 12.25, -0.000001}, {20000, 0.0, 1e-9}};
            const double rake[2][3] = {{35, 90, -10}, {125, -55, 88.1301024}};
            for (int iw = 1; iw <= 2; ++iw) {
                for (int il = 1; il <= 3; ++il) {
                    t.slip(il, iw) = slip[iw - 1][il - 1];
                    t.rake(il, iw) = rake[iw - 1][il - 1];
                }
            }
        },
        9);
    // Each value takes 10 characters and a comma, each header ends in ",L", and every line ends in
    // CR LF.
    EXPECT_EQ(got,
              " Slip (m) and Rake (Deg) of Time Window 9\r\n"
              "slip,L 1,L 2,L 3,L\r\n"
              "W 1,   0.50000,  12.25000,   0.00000,\r\n"
              "W 2,**********,   0.00000,   0.00000,\r\n"
              "rake,L 1,L 2,L 3,L\r\n"
              "W 1,  35.00000,  90.00000, -10.00000,\r\n"
              "W 2, 125.00000, -55.00000,  88.13010,\r\n");
}

TEST(TableWriter, FullSizeShapes) {
    const std::string got = written(
        fixed_shape,
        [](WindowTables& t) {
            for (int iw = 1; iw <= 22; ++iw) {
                for (int il = 1; il <= 43; ++il) {
                    t.slip(il, iw) = iw * 100.0 + il;
                    t.rake(il, iw) = -54.321;
                }
            }
        },
        47);
    const auto lines = testing::split_lines(got);
    ASSERT_EQ(lines.size(), 47U);
    // Title 42 bytes; two headers of 4 + 43 * 4 + 2 = 178; 44 rows of 4 + 43 * 11 = 477; each line
    // adds 2 for CR LF, and 1 + 2 + 44 = 47 lines.
    EXPECT_EQ(got.size(), 42 + 2 + 2 * (178 + 2) + 44 * (477 + 2));
    EXPECT_EQ(lines[0], " Slip (m) and Rake (Deg) of Time Window 47");
    EXPECT_EQ(lines[1],
              "slip,L 1,L 2,L 3,L 4,L 5,L 6,L 7,L 8,L 9,L10,L11,L12,L13,L14,L15,L16,L17,L18,L19,"
              "L20,L21,L22,L23,L24,L25,L26,L27,L28,L29,L30,L31,L32,L33,L34,L35,L36,L37,L38,L39,"
              "L40,L41,L42,L43,L");
    // The rake header differs from the slip header only in its first four characters.
    EXPECT_EQ(lines[24], "rake" + lines[1].substr(4));
    for (int iw = 1; iw <= 22; ++iw) {
        const std::string& slip_row = lines[1 + iw];
        const std::string& rake_row = lines[24 + iw];
        ASSERT_EQ(slip_row.size(), 477U);
        ASSERT_EQ(rake_row.size(), 477U);
        // Row labels keep a two-character number: "W 9," but "W10,".
        const std::string w = iw < 10 ? "W " + std::to_string(iw) : "W" + std::to_string(iw);
        EXPECT_EQ(slip_row.substr(0, 4), w + ",");
        EXPECT_EQ(rake_row.substr(0, 4), w + ",");
        // Row iw starts with iw * 100 + 1, e.g. 101.00000, right-aligned in 10 characters.
        const std::string first = std::to_string(iw * 100 + 1) + ".00000";
        EXPECT_EQ(slip_row.substr(4, 11), std::string(10 - first.size(), ' ') + first + ",");
        // Offset 466 = 4 + 42 * 11 is the start of the 43rd and last field.
        EXPECT_EQ(rake_row.substr(466), " -54.32100,");
    }
    // No CR or LF inside a line.
    for (const auto& line : lines)
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
}

// A group of 100 repeats fills its line; more values go on new lines that
// start from the group, and only a line with fewer than 100 values closes
// with the group's literal once more.
TEST(TableWriter, MoreThanAHundredColumns) {
    for (std::int32_t nl : {99, 100, 101, 250}) {
        const std::string got = written({1, nl}, [nl](WindowTables& t) {
            for (int il = 1; il <= nl; ++il) {
                t.slip(il, 1) = 1.0;
                t.rake(il, 1) = 2.0;
            }
        });
        const auto lines = testing::split_lines(got);
        // One line per started hundred of columns: 99 and 100 give 1, 101 gives 2, 250 gives 3.
        const auto lines_per_group = static_cast<std::size_t>((nl + 99) / 100);
        // title, then per table a header and one row, each of that many lines
        ASSERT_EQ(lines.size(), 1 + 2 * 2 * lines_per_group) << nl;
        const std::string& header = lines[1];
        EXPECT_EQ(header.substr(0, 8), "slip,L 1") << nl;
        // "slip", 4 characters for each column's ",L" and number, and ",L" again only below 100
        // columns: 99 gives 4 + 396 + 2 = 402, while 100 gives 404.
        EXPECT_EQ(header.size(),
                  4 + 4 * static_cast<std::size_t>(std::min(nl, 100)) + (nl < 100 ? 2 : 0));
        if (nl > 100) {
            const std::string& more = lines[2];
            EXPECT_EQ(more.substr(0, 4), ",L**") << nl;  // column numbers past 99 overflow I2
            const std::size_t rest = static_cast<std::size_t>(std::min(nl - 100, 100));
            // The continuation line holds the next up to 100 columns, e.g. 250 gives 100 columns
            // and 400 characters, 101 gives 1 column and 4 + 2 = 6.
            EXPECT_EQ(more.size(), 4 * rest + (rest < 100 ? 2 : 0)) << nl;
        }
    }
}

// A sink that takes `room` lines and refuses the rest.
class FillingSink final : public LineSink {
public:
    explicit FillingSink(int room) : room_(room) {}
    char* begin_line(std::size_t max_chars, const char* format) noexcept override {
        // A null line is a refusal; once room lines are taken, every later request gets one.
        if (taken_ == room_) return nullptr;
        line_.resize(max_chars + 2);
        last_format_ = format;
        return line_.data();
    }
    // Only end_line counts, so taken_ counts the lines that were finished.
    void end_line(char*) noexcept override { ++taken_; }
    int taken_ = 0;
    const char* last_format_ = nullptr;

private:
    int room_;
    std::string line_;
};

// A refused line ends the window there: nothing after it is asked for.
TEST(TableWriter, StopsAtTheFirstRefusedLine) {
    WindowTables tables = WindowTables::allocate(fixed_shape).value();
    // A fixed_shape window takes 47 lines, so every room up to 46 must fail, and exactly that many
    // lines must be taken.
    for (int room : {0, 1, 2, 30, 46}) {
        FillingSink sink(room);
        EXPECT_FALSE(write_window(1, tables, sink)) << room;
        EXPECT_EQ(sink.taken_, room);
    }
    FillingSink roomy(47);
    EXPECT_TRUE(write_window(1, tables, roomy));
    // STREQ compares the text, so the last line asked for must use the row format.
    EXPECT_STREQ(roomy.last_format_, row_format);
}

}  // namespace
}  // namespace rate
