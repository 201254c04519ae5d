// rate-inspect summary on a model small enough to work out by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <rate/grid.hpp>
#include <string>
#include <vector>

#include "support/rate_text.hpp"
#include "support/test_support.hpp"

namespace {

using rate::testing::run_program;
using rate::testing::TempDir;

// Window 1: W1 L1 slips 1 m along 35 (s35 2, s125 0) and W2 L3 3 m along
// 125 (s35 0, s125 6; the tables say 90): peak 3 at W2 L3, sum 4, and the
// mean rake the direction of the summed slip (1, 3), 35 + atan2(3, 1) =
// 106.56505. Window 2: W22 L43 slips 2.5 m at rake 88.1301024 (3, 4).
// Samples 1 and 49 and the records reach no window.
void write_model(const TempDir& dir) {
    rate::Grid grid = rate::Grid::allocate(rate::fixed_shape).value();
    grid.slp35(2, 1, 1) = 2.0;
    grid.slp125(2, 3, 2) = 6.0;
    grid.slp35(3, 43, 22) = 3.0;
    grid.slp125(3, 43, 22) = 4.0;
    grid.slp35(1, 5, 5) = 100.0;
    grid.slp125(49, 5, 5) = 100.0;
    grid.a1(1, 5, 5) = 7.0;
    rate::testing::write_file(
        dir / "model.dat", rate::testing::join_lines(rate::testing::rate_file_lines(grid), "\n"));
}

std::string line_starting(const std::string& text, const std::string& start) {
    const auto at = text.find("\n" + start);
    if (at == std::string::npos) return "(no line starting '" + start + "')";
    return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

TEST(InspectSummary, WorksOutTheHandModel) {
    TempDir dir;
    write_model(dir);
    const auto r =
        run_program(RATE_INSPECT_PATH, {"summary", "model.dat", "--rigidity", "3e10", "--area=1e6"},
                    dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // M0 of window 1: 3e10 * 1e6 * 4 = 1.2e17, Mw (2/3)(17.0792 - 9.1) = 5.32;
    // in all 1.95e17, Mw 5.46. The total's mean rake: the direction of all
    // slip summed, (2.5, 5): 35 + 63.43495.
    EXPECT_EQ(
        r.out.substr(0, r.out.find('\n')),
        "window  peak slip (m)    W   L  mean rake (deg)  sum of slip (m)   moment (N m)     Mw");
    EXPECT_EQ(
        line_starting(r.out, "     1 "),
        "     1        3.00000    2   3        106.56505          4.00000     1.2000e+17   5.32");
    EXPECT_EQ(
        line_starting(r.out, "     2 "),
        "     2        2.50000   22  43         88.13010          2.50000     7.5000e+16   5.18");
    EXPECT_EQ(
        line_starting(r.out, "     3 "),
        "     3        0.00000    -   -                -          0.00000     0.0000e+00      -");
    EXPECT_EQ(
        line_starting(r.out, " total "),
        " total        3.00000    2   3         98.43495          6.50000     1.9500e+17   5.46");
    EXPECT_EQ(line_starting(r.out, "total moment"),
              "total moment 1.950000e+17 N m (rigidity 3e+10 Pa, subfault area 1e+06 m2), Mw 5.46");
    EXPECT_NE(r.out.find("\n    47 "), std::string::npos);
}

TEST(InspectSummary, WritesTheSameFiguresAsCsv) {
    TempDir dir;
    write_model(dir);
    const auto r = run_program(
        RATE_INSPECT_PATH, {"summary", "--csv", "model.dat", "--area", "1e6", "--rigidity=3e10"},
        dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "window,peak_slip_m,peak_w,peak_l,mean_rake_deg,slip_sum_m,moment_nm,mw");
    EXPECT_EQ(line_starting(r.out, "1,"), "1,3.00000,2,3,106.56505,4.00000,1.200000e+17,5.319");
    EXPECT_EQ(line_starting(r.out, "3,"), "3,0.00000,,,,0.00000,0.000000e+00,");
    // Tidy: a header and one row per window, nothing else, so that a
    // column's sum is the total.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 48);
    EXPECT_EQ(line_starting(r.out, "total"), "(no line starting 'total')");
    EXPECT_TRUE(r.out.ends_with("\n47,0.00000,,,,0.00000,0.000000e+00,\n"));
}

// A 2 x 2 model where the peak of one window and the peak final slip lie
// apart: W1 L1 slips 1 m along 35 in windows 1 to 3 (final 3 m at 35); W1
// L2 1 m along 35 in window 1 and along 125 in window 2 (final sqrt 2 at
// 80); W2 L2 2.5 m in window 5 (s35 3, s125 4). With 3e10 Pa and 1e6 m2,
// M0 = 3e16 * 7.5 = 2.25e17 (Mw 5.50) and the final slip's moment is
// 3e16 * (3 + sqrt 2 + 2.5) = 2.0743e17 (Mw 5.48): the rake of W1 L2 turns.
void write_turning_model(const TempDir& dir) {
    rate::Grid grid = rate::Grid::allocate({2, 2}).value();
    for (std::int32_t k = 2; k <= 4; ++k)
        grid.slp35(k, 1, 1) = 2.0;
    grid.slp35(2, 2, 1) = 2.0;
    grid.slp125(3, 2, 1) = 2.0;
    grid.slp35(6, 2, 2) = 3.0;
    grid.slp125(6, 2, 2) = 4.0;
    rate::testing::write_file(
        dir / "turning.dat", rate::testing::join_lines(rate::testing::rate_file_lines(grid), "\n"));
}

TEST(InspectSummary, NamesThePeakOfOneWindowAndThePeakFinalSlip) {
    TempDir dir;
    write_turning_model(dir);
    const auto r = run_program(
        RATE_INSPECT_PATH,
        {"summary", "turning.dat", "--grid", "2x2", "--rigidity", "3e10", "--area", "1e6"},
        dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(line_starting(r.out, "peak slip"),
              "peak slip of one window 2.50000 m in window 5 at W2 L2");
    EXPECT_EQ(line_starting(r.out, "peak final"),
              "peak final slip 3.00000 m at W1 L1, final rake 35.00000 deg");
    EXPECT_EQ(line_starting(r.out, "total moment"),
              "total moment 2.250000e+17 N m (rigidity 3e+10 Pa, subfault area 1e+06 m2), Mw 5.50");
    EXPECT_EQ(line_starting(r.out, "moment of the final slip"),
              "moment of the final slip 2.074264e+17 N m, Mw 5.48");

    const auto checked =
        run_program(RATE_INSPECT_PATH, {"check", "turning.dat", "--grid", "2x2"}, dir.path());
    ASSERT_EQ(checked.status, 0) << checked.err;
    EXPECT_EQ(line_starting(checked.out, "grid:"),
              "grid:        2 rows W x 2 columns L, 4 subfaults, 56 read steps");
    EXPECT_EQ(line_starting(checked.out, "final slip:"),
              "final slip:  min 0.00000 m, max 3.00000 m");
    EXPECT_EQ(line_starting(checked.out, "peak slip"),
              "peak slip of one window: 2.50000 m in window 5 at W2 L2");
    EXPECT_EQ(line_starting(checked.out, "peak final"),
              "peak final slip:         3.00000 m at W1 L1, final rake 35.00000 deg");
}

// The turning model on a fault of two rigidities: 2 km x 1 km subfaults
// dipping 30 degrees from 1 km down put row W1's centre at 1.5 km (2e10 Pa)
// and W2's at 2.5 km (3e10 Pa), so mu * A is 4e16 N m per metre of slip on
// W1 and 6e16 on W2; windows come every 0.5 s. Window 1: W1 slips 1 + 1 m,
// 8e16 N m, 1.6e17 N m/s; window 2 the same; window 3: 4e16; window 5:
// W2 L2's 2.5 m, 1.5e17 N m, 3e17 N m/s, the peak, at 2.5 s. M0 3.5e17
// (Mw 5.63); the final slip's 4e16 (3 + sqrt 2) + 6e16 * 2.5 = 3.2656854e17
// (Mw 5.61). Window 2's mean rake is where its slip points, (1, 1): 80; in
// all, (5.5, 3): 35 + 28.61046. The description needs no strike nor
// hypocentre for this.
constexpr const char* two_layer_fault = R"(rows = 2
columns = 2
dip_deg = 30
subfault_length_km = 1.0
subfault_width_km = 2.0
top_depth_km = 1.0
sample_interval_s = 0.5
rigidity = [ { to_depth_km = 2.0, pa = 2.0e10 }, { to_depth_km = 10.0, pa = 3.0e10 } ]
)";

TEST(InspectSummary, TimesAndMomentsOnAFaultOfTwoRigidities) {
    TempDir dir;
    write_turning_model(dir);
    rate::testing::write_file(dir / "fault.toml", two_layer_fault);
    const auto r = run_program(RATE_INSPECT_PATH,
                               {"summary", "turning.dat", "--grid", "2x2", "--fault", "fault.toml"},
                               dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "window  peak slip (m)    W   L  mean rake (deg)  sum of slip (m)  time (s)"
              "   moment (N m)     Mw  moment rate (N m/s)  cumulative (N m)");
    EXPECT_EQ(line_starting(r.out, "     1 "),
              "     1        1.00000    1   1         35.00000          2.00000       0.5"
              "     8.0000e+16   5.20           1.6000e+17        8.0000e+16");
    EXPECT_EQ(line_starting(r.out, "     4 "),
              "     4        0.00000    -   -                -          0.00000         2"
              "     0.0000e+00      -           0.0000e+00        2.0000e+17");
    EXPECT_EQ(line_starting(r.out, "     5 "),
              "     5        2.50000    2   2         88.13010          2.50000       2.5"
              "     1.5000e+17   5.38           3.0000e+17        3.5000e+17");
    EXPECT_EQ(line_starting(r.out, " total "),
              " total        2.50000    2   2         63.61046          7.50000         -"
              "     3.5000e+17   5.63                    -                 -");
    EXPECT_EQ(line_starting(r.out, "total moment"),
              "total moment 3.500000e+17 N m (rigidity and subfault size of fault.toml), Mw 5.63");
    EXPECT_EQ(line_starting(r.out, "moment of the final slip"),
              "moment of the final slip 3.265685e+17 N m, Mw 5.61");
    EXPECT_EQ(line_starting(r.out, "peak moment rate"),
              "peak moment rate 3.000000e+17 N m/s in window 5 at 2.5 s");
    // The final slips weighted by mu * A: 4e16 (3, 0) + 4e16 (1, 1) + 6e16
    // (1.5, 2) = (2.5e17, 1.6e17): 35 + atan2(16, 25).
    EXPECT_EQ(line_starting(r.out, "moment-weighted"), "moment-weighted mean rake 67.61924 deg");

    // The same figures as tidy data: every row alike, no total row.
    const auto csv = run_program(
        RATE_INSPECT_PATH,
        {"summary", "turning.dat", "--grid", "2x2", "--fault", "fault.toml", "--csv"}, dir.path());
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
              "window,peak_slip_m,peak_w,peak_l,mean_rake_deg,slip_sum_m,time_s,moment_nm,mw,"
              "moment_rate_nm_s,cumulative_moment_nm");
    EXPECT_EQ(line_starting(csv.out, "2,"),
              "2,1.00000,1,1,80.00000,2.00000,1,8.000000e+16,5.202,1.600000e+17,1.600000e+17");
    EXPECT_EQ(line_starting(csv.out, "5,"),
              "5,2.50000,2,2,88.13010,2.50000,2.5,1.500000e+17,5.384,3.000000e+17,3.500000e+17");
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 48);
    EXPECT_TRUE(
        csv.out.ends_with("\n47,0.00000,,,,0.00000,23.5,0.000000e+00,,0.000000e+00,"
                          "3.500000e+17\n"));
}

// Every command reads the file of a grid of another shape when told its
// shape, and a file too short for the grid in use gets the shapes it fits.
TEST(InspectCommandLine, EveryCommandTakesTheGrid) {
    TempDir dir;
    rate::Grid grid = rate::Grid::allocate({2, 3}).value();
    grid.slp35(2, 3, 2) = 2.0;
    rate::testing::write_file(
        dir / "small.dat", rate::testing::join_lines(rate::testing::rate_file_lines(grid), "\n"));
    for (const std::vector<std::string>& args : {std::vector<std::string>{"check"},
                                                 {"summary"},
                                                 {"summary", "--csv"},
                                                 {"snapshots", "-o", "-"},
                                                 {"final-slip", "-o", "-"},
                                                 {"moment-rate", "-o", "-"},
                                                 {"convert", "-o", "-"}}) {
        std::vector<std::string> with_grid = args;
        with_grid.insert(with_grid.end(), {"small.dat", "--grid", "2x3"});
        SCOPED_TRACE(args.front());
        const auto r = run_program(RATE_INSPECT_PATH, with_grid, dir.path());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out, "");

        std::vector<std::string> without_grid = args;
        without_grid.push_back("small.dat");
        const auto refused = run_program(RATE_INSPECT_PATH, without_grid, dir.path());
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.err.starts_with("small.dat:85:1: list in: end of file\n"))
            << refused.err;
        EXPECT_TRUE(
            refused.err.ends_with("  hint: the file holds 6 whole subfault blocks, as a grid of "
                                  "2 x 3, 3 x 2 would (--grid ROWSxCOLUMNS)\n"))
            << refused.err;
    }
}

// Through a whole run: usage errors exit 2 with the usage on standard error
// and nothing on standard output; help and version exit 0 on standard
// output. What each refusal says is the in-process table's business.
TEST(InspectCommandLine, FollowsTheConventions) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* in_err;  // "" when standard error must be empty
        const char* in_out;  // "" when standard output must be empty
    };
    const Case cases[] = {
        {{}, 2, "usage: rate-inspect", ""},
        {{"summary", "--area", "-4", "--rigidity", "1"}, 2, "usage: rate-inspect summary", ""},
        {{"summary", "--help"}, 0, "", "Mw = (2/3) (log10 M0 - 9.1)"},
        {{"convert", "-h"}, 0, "", "usage: rate-inspect convert"},
        {{"--version"}, 0, "", "rate-inspect 1."},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args)
            joined += " " + a;
        SCOPED_TRACE("rate-inspect" + joined);
        const auto r = run_program(RATE_INSPECT_PATH, c.args, dir.path());
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, c.status);
        for (const auto& [stream, wanted] : {std::pair{&r.err, c.in_err}, {&r.out, c.in_out}}) {
            if (*wanted == '\0') {
                EXPECT_EQ(*stream, "");
            } else {
                EXPECT_NE(stream->find(wanted), std::string::npos) << *stream;
            }
        }
    }
}

}  // namespace

namespace {

// Several files in one run: each under its own heading (a first column in
// CSV), a file that cannot be read said and skipped, the status the worst.
TEST(InspectSummary, SeveralFilesEachWithItsHeadingAndTheWorstStatus) {
    TempDir dir;
    write_model(dir);
    write_turning_model(dir);
    const auto text = run_program(
        RATE_INSPECT_PATH, {"summary", "model.dat", "missing.dat", "turning.dat", "--grid", "2x2"},
        dir.path());
    // model.dat is of the 22 x 43 grid: read as 2 x 2, the rest of it is unread.
    EXPECT_EQ(text.status, 1);
    EXPECT_TRUE(text.out.starts_with("model.dat:\nwindow  peak slip")) << text.out;
    EXPECT_NE(text.out.find("\n\nturning.dat:\nwindow  peak slip"), std::string::npos);
    EXPECT_NE(text.err.find("missing.dat: open: No such file or directory\n"), std::string::npos);

    const auto csv = run_program(
        RATE_INSPECT_PATH, {"summary", "--csv", "turning.dat", "turning.dat", "--grid", "2x2"},
        dir.path());
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_TRUE(csv.out.starts_with("file,window,peak_slip_m,")) << csv.out;
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 1 + 2 * 47);
    EXPECT_NE(csv.out.find("\nturning.dat,5,2.50000,2,2,"), std::string::npos) << csv.out;

    const auto checked = run_program(
        RATE_INSPECT_PATH, {"check", "turning.dat", "missing.dat", "--grid", "2x2"}, dir.path());
    EXPECT_EQ(checked.status, 1);
    EXPECT_TRUE(checked.out.starts_with("turning.dat: read as the converter reads it\n"));
}

}  // namespace
