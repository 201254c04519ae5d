// rate-inspect compare, run as built: the example against itself (nothing
// differs) and against the same rupture moved in time and space by known
// amounts, written as SRF, so that one run reads two formats.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <rate/byte_sink.hpp>
#include <rate/rate_file_load.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "exports/srf_export.hpp"
#include "model/fault_quantities.hpp"
#include "read/rate_file_model.hpp"
#include "support/test_support.hpp"

namespace {

using rate::testing::run_program;
using rate::testing::TempDir;
using rate::testing::write_file;

struct Row {
    std::string a;
    std::string b;
    std::string difference;
};

// The --csv table by quantity.
std::map<std::string, Row> table_of(const std::string& csv) {
    std::map<std::string, Row> rows;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "quantity,unit,a,b,b_minus_a");
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::size_t at = 0;
        for (std::size_t comma; (comma = line.find(',', at)) != std::string::npos; at = comma + 1)
            f.push_back(line.substr(at, comma - at));
        f.push_back(line.substr(at));
        EXPECT_EQ(f.size(), 5u) << line;
        if (f.size() == 5) rows[f[0]] = {f[2], f[3], f[4]};
    }
    return rows;
}

double number(const std::string& text) {
    EXPECT_FALSE(text.empty());
    return std::strtod(text.c_str(), nullptr);
}

TEST(InspectCompare, TheExampleAgainstItselfDiffersInNothing) {
    TempDir dir;
    const auto r = run_program(
        RATE_INSPECT_PATH,
        {"compare", EXAMPLE_INPUT, EXAMPLE_INPUT, "--fault", EXAMPLE_FAULT, "--csv"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::map<std::string, Row> rows = table_of(r.out);
    for (const char* q : {"M0", "Mw", "peak moment rate", "time of peak moment rate", "duration",
                          "centroid latitude", "centroid longitude", "centroid depth", "mean rake",
                          "peak final slip", "centroid distance B from A",
                          "largest final slip difference", "rms final slip difference"}) {
        SCOPED_TRACE(q);
        ASSERT_TRUE(rows.contains(q));
        EXPECT_EQ(rows.at(q).difference, "0");
    }
    EXPECT_EQ(rows.at("final slip correlation").difference, "1");
    EXPECT_EQ(rows.at("M0").a, "102772599175898791936");
    EXPECT_EQ(rows.at("time of peak moment rate").a, "8");
    // Moment from window 1 to 31: 31 s.
    EXPECT_EQ(rows.at("duration").a, "31");
}

class TextSink final : public rate::ByteSink {
public:
    bool write(std::string_view bytes) noexcept override {
        text.append(bytes);
        return true;
    }
    std::string text;
};

// The example 5 s later, its hypocentre 0.1 degree further north: the same
// moment, the peak and the centroid moved by as much, the slips on a shared
// grid the same.
TEST(InspectCompare, AModelMovedInTimeAndSpaceShowsByHowMuch) {
    TempDir dir;
    rate::Grid grid = rate::Grid::allocate(rate::fixed_shape).value();
    ASSERT_TRUE(rate::load_rate_file(EXAMPLE_INPUT, grid).ok());
    rate::inspect::KinematicModel moved = rate::inspect::rate_file_model(grid, "moved");
    moved.fault = rate::inspect::load_fault_description(EXAMPLE_FAULT).description.value();
    moved.start_time_s = 5.0;
    *moved.fault.hypocentre_latitude_deg += 0.1;
    TextSink srf;
    ASSERT_TRUE(
        rate::inspect::write_srf(moved, rate::inspect::fault_quantities(moved), {}, srf).ok());
    write_file(dir / "moved.srf", srf.text);

    // The SRF has no VS and DEN: it borrows the description's rigidity.
    const auto r = run_program(
        RATE_INSPECT_PATH,
        {"compare", EXAMPLE_INPUT, "moved.srf", "--fault", EXAMPLE_FAULT, "--csv"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::map<std::string, Row> rows = table_of(r.out);
    EXPECT_NEAR(number(rows.at("time of peak moment rate").difference), 5.0, 1e-12);
    EXPECT_NEAR(number(rows.at("duration").difference), 0.0, 1e-12);
    EXPECT_NEAR(number(rows.at("M0").difference), 0.0, 1e-12 * number(rows.at("M0").a));
    EXPECT_NEAR(number(rows.at("centroid latitude").difference), 0.1, 1e-3);
    EXPECT_NEAR(number(rows.at("centroid depth").difference), 0.0, 1e-9);
    // 0.1 degree of latitude at 38 N is 11.09 km.
    EXPECT_NEAR(number(rows.at("centroid distance B from A").difference), 11.09, 0.01);
    EXPECT_NEAR(number(rows.at("centroid east of hypocentre").difference), 0.0, 1e-6);
    EXPECT_NEAR(number(rows.at("final slip correlation").difference), 1.0, 1e-12);

    // The text table says the same, for people.
    const auto text =
        run_program(RATE_INSPECT_PATH,
                    {"compare", EXAMPLE_INPUT, "moved.srf", "--fault", EXAMPLE_FAULT}, dir.path());
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("\ntime of peak moment rate            s                8              "
                            " 13                5\n"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("B: moved.srf (SRF 2.0, PLANE 1, 946 points, DT 1 s)\n"),
              std::string::npos)
        << text.out;
}

TEST(InspectCompare, ModelsOnOtherGridsHaveNoSlipAgreement) {
    TempDir dir;
    write_file(dir / "small.srf",
               "2.0\nPOINTS 1\n20 10 2 90 30 4e10 0 1 -1 -1\n80 100 1 0 0 0 0\n100\n");
    const auto r = run_program(RATE_INSPECT_PATH,
                               {"compare", EXAMPLE_INPUT, "small.srf", "--grid-b", "1x1", "--csv"},
                               dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::map<std::string, Row> rows = table_of(r.out);
    EXPECT_FALSE(rows.contains("final slip correlation"));
    // Without rock, no moment on either side; the peak slips still compare.
    EXPECT_EQ(rows.at("M0").difference, "");
    EXPECT_EQ(rows.at("peak final slip").b, "1");
}

}  // namespace

namespace {

// The pictures, in the format of each OUT's extension: the moment-rate
// functions naming both models, the maps with a difference panel where the
// grids agree.
TEST(InspectCompare, DrawsBothPictures) {
    TempDir dir;
    const auto r = run_program(RATE_INSPECT_PATH,
                               {"compare", EXAMPLE_INPUT, EXAMPLE_INPUT, "--fault", EXAMPLE_FAULT,
                                "--moment-rate", "rates.svg", "--final-slip", "maps.png"},
                               dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string svg = rate::testing::read_file(dir / "rates.svg");
    EXPECT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 40);
    const std::string png = rate::testing::read_file(dir / "maps.png");
    const auto [width, height] = rate::testing::png_size(png);
    // Three maps side by side: wider than tall.
    EXPECT_GT(width, 2 * height);
    const auto refused = run_program(
        RATE_INSPECT_PATH, {"compare", EXAMPLE_INPUT, EXAMPLE_INPUT, "--final-slip", "maps.jpg"},
        dir.path());
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--final-slip: 'maps.jpg' needs the extension .svg, .pdf or .png"),
              std::string::npos)
        << refused.err;
}

}  // namespace
