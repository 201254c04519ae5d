// rate-inspect on FSP and SRF files written from the formats' definitions
// (support/exchange_fixtures.hpp), run as built: check tells where a broken
// one is broken, with the line under a caret; every other command takes
// them as it takes a rate file: summary, the exports, the pictures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/exchange_fixtures.hpp"
#include "support/test_support.hpp"

namespace {

using rate::testing::read_file;
using rate::testing::run_program;
using rate::testing::TempDir;
using rate::testing::write_file;

std::string line_starting(const std::string& text, const std::string& start) {
    const std::size_t at = text.starts_with(start) ? 0 : text.find("\n" + start);
    if (at == std::string::npos) return "(no line starting '" + start + "')";
    const std::size_t begin = at == 0 ? 0 : at + 1;
    return text.substr(begin, text.find('\n', begin) - begin);
}

TEST(InspectExchangeFiles, CheckGivesAnAccountOfAnFsp) {
    TempDir dir;
    write_file(dir / "model.fsp", rate::testing::fsp_fixture({}));
    const auto r = run_program(RATE_INSPECT_PATH, {"check", "model.fsp"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(line_starting(r.out, "model.fsp"),
              "model.fsp: read as FSP, 2 time windows 0.5 s apart");
    EXPECT_EQ(line_starting(r.out, "grid:"), "grid:        2 rows W x 3 columns L, 6 subfaults");
    EXPECT_EQ(line_starting(r.out, "moment:"), "moment:      M0 1.140400e+18 N m, Mw 5.97");
    // The paper's Mo, 2e17, is far from what its own windows and rock give.
    EXPECT_EQ(
        line_starting(r.out, "             header's"),
        "             header's Mo 2.000000e+17 N m, Mw 5.50; the computed M0 is 470.2 % above "
        "it (more than 10 %: the authors' rigidity or area differ)");
}

TEST(InspectExchangeFiles, CheckShowsWhereABrokenFileIsBroken) {
    const struct {
        const char* name;
        std::string text;
        std::string first_line;
        std::string caret_line;
    } cases[] = {
        {"model.fsp",
         [] {
             std::string t = rate::testing::fsp_fixture({});
             t.replace(t.find("Dx = 2 km"), 9, "Dx = two km");
             return t;
         }(),
         "model.fsp:14:15: expected a number for Dx, a subfault's length (km), got 'two'",
         "       |               ^"},
        {"model.srf",
         [] {
             std::string t = rate::testing::srf_fixture({});
             t.replace(t.find("PLANE 1"), 7, "PLANE 2");
             return t;
         }(),
         "model.srf:3:7: a file of 2 planes (PLANE 2): expected one, rate-inspect holding one "
         "fault plane",
         "      |       ^"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        write_file(dir / c.name, c.text);
        const auto r = run_program(RATE_INSPECT_PATH, {"check", c.name}, dir.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < r.err.size();) {
            const std::size_t end = r.err.find('\n', at);
            lines.push_back(r.err.substr(at, end - at));
            at = end == std::string::npos ? r.err.size() : end + 1;
        }
        ASSERT_GE(lines.size(), 3u) << r.err;
        EXPECT_EQ(lines[0], c.first_line);
        EXPECT_EQ(lines[2], c.caret_line);
        // Every other command says the same.
        const auto s = run_program(RATE_INSPECT_PATH, {"summary", c.name}, dir.path());
        EXPECT_EQ(s.status, 1);
        EXPECT_TRUE(s.err.starts_with(c.first_line)) << s.err;
    }
}

// An FSP and an SRF from another writer load, draw and export, each in the
// format its content shows, whatever its name.
TEST(InspectExchangeFiles, LoadDrawAndExport) {
    TempDir dir;
    write_file(dir / "database.txt", rate::testing::fsp_fixture({}));
    write_file(dir / "other.srf", rate::testing::srf_fixture({}));
    const std::vector<std::vector<std::string>> runs = {
        {"export", "database.txt", "--input-format", "fsp", "--format", "srf", "-o",
         "from-fsp.srf"},
        {"export", "other.srf", "--format", "netcdf", "-o", "from-srf.nc"},
        {"export", "other.srf", "--format", "fsp", "-o", "from-srf.fsp"},
        {"final-slip", "other.srf", "-o", "srf.png"},
        {"moment-rate", "other.srf", "-o", "srf.svg"},
        {"snapshots", "database.txt", "--input-format", "fsp", "-o", "fsp.pdf"},
        {"map", "database.txt", "--input-format", "fsp", "-o", "fsp-map.svg"},
        {"report", "other.srf", "-o", "srf.html"},
        {"check", "from-srf.nc"},
        {"check", "from-fsp.srf"},
    };
    for (const std::vector<std::string>& args : runs) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const auto r = run_program(RATE_INSPECT_PATH, args, dir.path());
        EXPECT_EQ(r.status, 0) << r.err;
    }
    // What went out comes back with the same moment: the SRF's rock went
    // into the NetCDF's attributes; the FSP states it in its header.
    // 4e6 m2 (2.25e10 (0.5 + 0.5 + sqrt(0.3125)) + 3.43e10 (1.5 + 1 + 0.5)).
    for (const auto& [file, line] : {std::pair{"other.srf", "total moment 5.519115e+17"},
                                     std::pair{"from-srf.nc", "total moment 5.519115e+17"},
                                     std::pair{"from-srf.fsp", "header's Mo 5.519115e+17"}}) {
        SCOPED_TRACE(file);
        const auto r = run_program(RATE_INSPECT_PATH, {"summary", file}, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("\n" + std::string(line)), std::string::npos) << r.out;
    }
    EXPECT_EQ(read_file(dir / "from-fsp.srf").substr(0, 12), "2.0\nPLANE 1\n");
    EXPECT_NE(read_file(dir / "srf.html").find("<li>total moment 5.519115e+17 N m"),
              std::string::npos);
}

TEST(InspectExchangeFiles, SummaryTakesTheRigidityWhereTheFileHasNone) {
    TempDir dir;
    write_file(dir / "plain.fsp",
               rate::testing::fsp_fixture({.rock = rate::testing::FspVariant::Rock::none}));
    const auto without = run_program(RATE_INSPECT_PATH, {"summary", "plain.fsp"}, dir.path());
    ASSERT_EQ(without.status, 0) << without.err;
    EXPECT_EQ(line_starting(without.out, "total moment"), "(no line starting 'total moment')");
    EXPECT_EQ(line_starting(without.out, "header's"), "header's Mo 2.000000e+17 N m, Mw 5.50");
    // The area is the file's: 4e6 m2, 9 m of slip in all.
    const auto with =
        run_program(RATE_INSPECT_PATH, {"summary", "plain.fsp", "--rigidity", "3e10"}, dir.path());
    ASSERT_EQ(with.status, 0) << with.err;
    EXPECT_EQ(line_starting(with.out, "total moment"),
              "total moment 1.080000e+18 N m (rigidity 3e+10 Pa, subfault area 4e+06 m2), Mw 5.96");
    // A rate file says nothing of its subfaults' size.
    write_file(dir / "model.dat", read_file(EXAMPLE_INPUT));
    const auto rate_file =
        run_program(RATE_INSPECT_PATH, {"summary", "model.dat", "--rigidity", "3e10"}, dir.path());
    EXPECT_EQ(rate_file.status, 2);
    EXPECT_EQ(rate_file.err,
              "rate-inspect: --rigidity needs --area M2: model.dat does not give its subfaults' "
              "size\n");
    // SRF and FSP from a rate file need a description; from an FSP not.
    const auto srf = run_program(
        RATE_INSPECT_PATH, {"export", "model.dat", "--format", "srf", "-o", "x.srf"}, dir.path());
    EXPECT_EQ(srf.status, 2);
    EXPECT_EQ(srf.err,
              "rate-inspect: --format srf needs --fault F.toml, the fault description that places "
              "each subfault\n");
}

TEST(InspectExchangeFiles, SnapshotsWindowsAreTheModels) {
    TempDir dir;
    write_file(dir / "model.fsp", rate::testing::fsp_fixture({}));
    const auto r =
        run_program(RATE_INSPECT_PATH,
                    {"snapshots", "model.fsp", "--windows", "1-3", "-o", "s.svg"}, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "rate-inspect: --windows: window 3 is beyond the model's last; give windows from 1 "
              "to 2\n");
}

}  // namespace

// Without a PLANE block an SRF names no hypocentre and the reader takes the
// first point to slip (W2 L1 in the fixture); a description's hypocentre
// (W2 L2, where the fixture's plane puts it) is taken instead, every cell
// where it was: the centroid lies where it lies from the plane's file.
TEST(InspectExchangeFiles, AnSrfWithoutAPlaneTakesTheDescriptionsHypocentre) {
    TempDir dir;
    write_file(dir / "points.srf",
               rate::testing::srf_fixture({.plane = rate::testing::SrfVariant::Plane::none}));
    write_file(dir / "plane.srf", rate::testing::srf_fixture({}));
    write_file(dir / "f.toml", "rows = 2\ncolumns = 3\n[hypocentre]\nw = 2\nl = 2\n");
    const auto r = run_program(
        RATE_INSPECT_PATH, {"compare", "points.srf", "plane.srf", "--fault", "f.toml"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        line_starting(r.out, "centroid east of hypocentre"),
        "centroid east of hypocentre        km           -0.823           -0.823            0.000");
    EXPECT_EQ(
        line_starting(r.out, "centroid north of hypocentre"),
        "centroid north of hypocentre       km            0.440            0.440            0.000");
}
