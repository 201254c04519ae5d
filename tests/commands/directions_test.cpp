// Models of every kind of fault, made by the project's generator with one
// rake for every subfault, through every command that shows or exports a
// direction: the summary's mean rake, the tidy CSV's and the NetCDF file's
// rakes, FSP's RAKE and rkTW, SRF's RAKE with one component, and the rake
// arrows of a snapshot panel all point where the model slips. The tables'
// one-argument arctangent would fold every rake with s35 < 0 (a normal
// fault, right-lateral slip) by 180 degrees.

#include <gtest/gtest.h>
#include <netcdf.h>

#include <cmath>
#include <optional>
#include <rate/rate_file_load.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "figures/picture_inputs.hpp"
#include "figures/rake_arrows.hpp"
#include "figures/snapshots_figure.hpp"
#include "read/rate_file_model.hpp"
#include "support/picture_reading.hpp"
#include "support/test_support.hpp"

namespace {

using namespace rate::inspect;
using rate::testing::read_file;
using rate::testing::run_program;
using rate::testing::TempDir;
using rate::testing::write_file;

constexpr const char* fault_toml = R"(rows = 6
columns = 10
strike_deg = 0
dip_deg = 45
subfault_length_km = 2.0
subfault_width_km = 2.0
top_depth_km = 1.0
sample_interval_s = 1.0
rigidity_pa = 3.0e10
[hypocentre]
w = 4
l = 3
latitude_deg = 10.0
longitude_deg = 20.0
)";

struct Kind {
    const char* name;
    double rake_deg;
};

void PrintTo(const Kind& k, std::ostream* os) {
    *os << k.name;
}

// The same direction, whichever side of 180 it is written on. The
// generator writes eight significant digits, so rakes agree to about 1e-6.
void expect_same_direction(double seen, double rake, const std::string& where) {
    EXPECT_NEAR(std::remainder(seen - rake, 360.0), 0.0, 1e-4) << where << ": " << seen;
}

// The same, and a double within (-180, 180].
void expect_direction(double seen, double rake, const std::string& where) {
    expect_same_direction(seen, rake, where);
    EXPECT_TRUE(seen > -180.0 && seen <= 180.0) << where << ": " << seen;
}

std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

std::vector<double> netcdf_values(const std::string& path, const char* name) {
    int id = 0;
    int var = 0;
    std::vector<double> values;
    if (nc_open(path.c_str(), NC_NOWRITE, &id) != NC_NOERR) return values;
    int dims[NC_MAX_VAR_DIMS];
    int count = 0;
    std::size_t size = 1;
    if (nc_inq_varid(id, name, &var) == NC_NOERR && nc_inq_varndims(id, var, &count) == NC_NOERR &&
        nc_inq_vardimid(id, var, dims) == NC_NOERR) {
        for (int d = 0; d < count; ++d) {
            std::size_t length = 0;
            nc_inq_dimlen(id, dims[d], &length);
            size *= length;
        }
        values.resize(size);
        if (nc_get_var_double(id, var, values.data()) != NC_NOERR) values.clear();
    }
    nc_close(id);
    return values;
}

class Directions : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        const Kind& kind = GetParam();
        const auto made = run_program(
            MAKE_EXAMPLE_PATH,
            {"--rows", "6", "--cols", "10", "--rake", std::to_string(kind.rake_deg)}, dir_.path());
        ASSERT_EQ(made.status, 0);
        write_file(dir_ / "model.dat", made.out);
        write_file(dir_ / "fault.toml", fault_toml);
    }

    rate::testing::RunResult inspect(std::vector<std::string> args) {
        args.insert(args.begin() + 1, {"model.dat", "--fault", "fault.toml"});
        return run_program(RATE_INSPECT_PATH, args, dir_.path());
    }

    TempDir dir_;
};

TEST_P(Directions, EveryCommandShowsTheRakeTheModelSlipsAlong) {
    const double rake = GetParam().rake_deg;

    const auto summary = inspect({"summary"});
    ASSERT_EQ(summary.status, 0) << summary.err;
    // A rake a hair below zero is 0.00000: a zero has no sign.
    EXPECT_EQ(summary.out.find("-0.00000"), std::string::npos) << summary.out;
    for (const std::string& line : lines_of(summary.out)) {
        const auto w = words_of(line);
        // Every window that slips, and the total: the fifth column, to five
        // decimals (so 179.999999 may read -180.00000).
        const bool row = line.starts_with(" total ") || std::isdigit(w.at(0)[0]);
        if (row && w.size() > 5 && w[4] != "-") {
            expect_same_direction(std::stod(w[4]), rake, "summary: " + line);
        }
        if (line.starts_with("moment-weighted mean rake")) {
            expect_same_direction(std::stod(w[3]), rake, "summary: " + line);
        }
    }

    ASSERT_EQ(inspect({"export", "--format", "csv", "-o", "model.csv"}).status, 0);
    const auto csv = lines_of(read_file(dir_ / "model.csv"));
    ASSERT_GT(csv.size(), 1U);
    for (std::size_t i = 1; i < csv.size(); ++i) {
        std::vector<std::string> f;
        std::istringstream row(csv[i]);
        for (std::string field; std::getline(row, field, ',');)
            f.push_back(field);
        // A still window takes the final rake, which is the model's too.
        expect_direction(std::stod(f.at(4)), rake, "CSV row " + std::to_string(i));
    }

    ASSERT_EQ(inspect({"export", "--format", "netcdf", "-o", "model.nc"}).status, 0);
    for (const char* name : {"rake", "final_rake"}) {
        const auto values = netcdf_values((dir_ / "model.nc").string(), name);
        ASSERT_FALSE(values.empty()) << name;
        for (double v : values)
            expect_direction(v, rake, std::string("NetCDF ") + name);
    }

    ASSERT_EQ(inspect({"export", "--format", "fsp", "-o", "model.fsp"}).status, 0);
    for (const std::string& line : lines_of(read_file(dir_ / "model.fsp"))) {
        const auto w = words_of(line);
        if (line.starts_with("% Mech")) expect_direction(std::stod(w.at(11)), rake, "FSP RAKE");
        if (line.starts_with("%") || w.empty()) continue;
        // SLIP RAKE TRUP RISE, then TWn rkTWn.
        expect_direction(std::stod(w.at(6)), rake, "FSP: " + line.substr(0, 40));
        for (std::size_t i = 10; i < w.size(); i += 2)
            expect_direction(std::stod(w[i]), rake, "FSP: " + line.substr(0, 40));
    }

    ASSERT_EQ(inspect({"export", "--format", "srf", "--one-component", "-o", "model.srf"}).status,
              0);
    const auto srf = lines_of(read_file(dir_ / "model.srf"));
    int points = 0;
    for (std::size_t i = 0; i + 1 < srf.size(); ++i) {
        // A point's first line has 10 values; its second starts with RAKE.
        if (words_of(srf[i]).size() != 10 || srf[i].starts_with("POINTS")) continue;
        expect_direction(std::stod(words_of(srf[i + 1]).at(0)), rake, "SRF point");
        ++points;
    }
    EXPECT_EQ(points, 60);
}

// The arrow of the window's largest slip in a snapshot panel: its head, at
// the end it points to, holds more ink than its tail.
TEST_P(Directions, SnapshotArrowsPointAlongTheSlip) {
    const double rake = GetParam().rake_deg;
    auto grid = rate::Grid::allocate({6, 10});
    ASSERT_TRUE(grid);
    ASSERT_TRUE(rate::load_rate_file((dir_ / "model.dat").c_str(), *grid).ok());
    const KinematicModel model = rate_file_model(*grid, "model.dat");
    const WindowSelection window{8, 8, 1};
    // 9 pt text at 96 dpi: a pixel a layout unit.
    PictureStyle style;
    style.dpi = 96;
    const SnapshotsInput input = snapshots_input(model, {}, {window, {}, {}}, style);
    const SnapshotsLayout layout = snapshots_layout(input);
    const MapFrame& panel = layout.panels.at(0).frame;
    const ArrowScale& scale = layout.window_key.arrows.value();
    std::optional<RakeArrow> largest;
    for (const RakeArrow& a : rake_arrows(input.windows[7], scale.block)) {
        if (!largest || a.slip > largest->slip) largest = a;
    }
    ASSERT_TRUE(largest);
    expect_direction(largest->rake_deg, rake, "the arrow's rake");

    const auto drawn = run_program(RATE_INSPECT_PATH,
                                   {"snapshots", "model.dat", "--grid", "6x10", "--windows", "8",
                                    "--dpi", "96", "-o", "snapshots.png"},
                                   dir_.path());
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    const auto image = rate::testing::decode_png(read_file(dir_ / "snapshots.png"));
    ASSERT_EQ(image.width, static_cast<int>(std::ceil(layout.page.width)));
    const double length = arrow_length(scale, largest->slip);
    const double radians = rake * M_PI / 180.0;
    const double cx = panel.px(largest->centre.x);
    const double cy = panel.py(largest->centre.y);
    // Ink (black or white, against the viridis cell) near a point of the arrow.
    auto ink_near = [&](double along) {
        const double x = cx + std::cos(radians) * length * along;
        const double y = cy - std::sin(radians) * length * along;
        int ink = 0;
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const auto p = image.at(static_cast<int>(x) + dx, static_cast<int>(y) + dy);
                const bool black = std::max({p.r, p.g, p.b}) < 60;
                const bool white = std::min({p.r, p.g, p.b}) > 235;
                ink += black || white ? 1 : 0;
            }
        }
        return ink;
    };
    EXPECT_GT(ink_near(0.4), ink_near(-0.4) + 2)
        << "head " << ink_near(0.4) << ", tail " << ink_near(-0.4);
}

INSTANTIATE_TEST_SUITE_P(Faults, Directions,
                         ::testing::Values(Kind{"thrust", 90.0}, Kind{"normal", -90.0},
                                           Kind{"left_lateral", 0.0}, Kind{"right_lateral", 180.0},
                                           Kind{"right_lateral_just_below", -179.0},
                                           Kind{"oblique", 135.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
