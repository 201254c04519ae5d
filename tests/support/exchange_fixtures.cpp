/*
 * Builds the FSP and SRF fixtures for one 2-by-3 fault by joining strings, with each variant flag
 * choosing header lines or columns, and adds small helpers for checking reader results. Both
 * writers take each subfault's coordinates from subfault_positions on the same geometry and
 * hypocentre, so the two files place their points alike. The per-subfault tables are indexed by a
 * position's place in that vector, so their order must match it: rows from the top, along strike
 * first.
 */
#include "support/exchange_fixtures.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "model/positions.hpp"

namespace rate::testing {

namespace {

using inspect::SubfaultPosition;

// Seventeen significant digits let any finite double read back as the same value, so the readers
// see exactly the positions computed here.
std::string number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

struct Window {
    double slip;
    double rake;
};
// Per subfault, rows from the top, along strike first: its two windows.
const std::vector<std::vector<Window>> fsp_windows = {
    {{1.0, 80.0}, {0.0, 80.0}},  {{0.5, 90.0}, {0.5, 90.0}}, {{0.0, 80.0}, {0.0, 80.0}},
    {{2.0, 80.0}, {1.0, 170.0}}, {{3.0, 80.0}, {0.0, 80.0}}, {{0.0, -100.0}, {1.0, -100.0}},
};
// Final slip and rake of each, the windows summed.
const std::vector<Window> fsp_final = {
    {1.0, 80.0}, {1.0, 90.0},   {0.0, 80.0}, {2.23606797749979, 106.56505117707799},
    {3.0, 80.0}, {1.0, -100.0},
};

}  // namespace

// Rows 2, columns 3, strike 90, dip 30, 2 km by 2 km subfaults, top edge 1.5 km down.
inspect::FaultGeometry fixture_geometry() {
    return {{2, 3}, 90.0, 30.0, 2.0, 2.0, 1.5};
}

// Row 2, column 2, at 10 N, 20 E.
inspect::HypocentreLocation fixture_hypocentre() {
    return {2, 2, 10.0, 20.0};
}

// The header is one literal with the variant's choices spliced in. Two windows give Ntw 2 and SHF
// 0.5, and any other variant gives Ntw 1 and SHF 999.
std::string fsp_fixture(const FspVariant& v) {
    const std::vector<SubfaultPosition> at =
        inspect::subfault_positions(fixture_geometry(), fixture_hypocentre());
    // HypX and HypZ share this one string, so they always agree: 3 km, or 999 for both.
    const char* hyp = v.hyp_unknown ? "999" : "3";
    std::string s =
        "% ------------------------  FINITE-SOURCE RUPTURE MODEL  ------------------------\n"
        "%\n"
        "% Event : Test event   01/02/2003   [Tests (2024)]\n"
        "% EventTAG: s2003TESTxx01\n"
        "%\n"
        "% Loc  : LAT = 10.0     LON = 20.0     DEP = 3.0\n"
        "% Size : LEN = 6 km  WID = 4 km  Mw = 5.5  Mo = 2.0e+17 Nm\n"
        "% Mech : STRK = 90    DIP = 30     RAKE = 80  Htop = " +
        std::string(v.htop_unknown ? "999" : "1.5") +
        " km\n"
        "% Rupt : HypX = " +
        hyp + " km " + (v.hypz_lower ? "Hypz" : "HypZ") + " = " + hyp +
        " km avTr = 999 s  avVr = 999 km/s\n"
        "%\n"
        "% ----------------------  inversion-related parameters  --------------------------\n"
        "%\n"
        "% Invs : Nx  =  3  Nz = 2  Fmin = 999 Hz  Fmax = 999 Hz\n"
        "% Invs : Dx = 2 km  Dz = 2 km\n"
        "% Invs : Ntw = " +
        std::string(v.windows == FspVariant::Windows::two ? "2" : "1") +
        "  Nsg = 1     (# of time-windows,# of fault segments)\n"
        "% Invs : LEN = 1.0 s  SHF = " +
        std::string(v.windows == FspVariant::Windows::two ? "0.5" : "999") +
        " s (time-window length and time-shift)\n"
        "% SVF  : " +
        v.svf +
        "     (type of slip-velocity function used)\n"
        "%\n"
        "% Data : SGM TELE GPS tril level\n"
        "% Data : 10 20 0 0 0\n"
        "%\n";
    // Rock::none writes no velocity block at all.
    if (v.rock == FspVariant::Rock::layers) {
        s += "% VELOCITY-DENSITY STRUCTURE\n"
             "% No. of layers = 2\n"
             "%\n"
             "%   DEPTH  P-VEL  S-VEL  DENS  QP  QS\n"
             "%   [km]   [km/s] [km/s] [g/cm^3]\n"
             "%    0.00   5.00   3.00   2.50  999  999\n"
             "%    3.00   6.00   3.50   2.80  999  999\n"
             "%\n";
    } else if (v.rock == FspVariant::Rock::shear_modulus) {
        s += "% VELOCITY-DENSITY STRUCTURE\n"
             "% No. of layers = 1\n"
             "% shear modulus\n"
             "%  [10**10 N/m^2]\n"
             "%  3.00\n"
             "%\n";
    }
    s += "% ---------------------------------------------------------------------------------\n"
         "% SOURCE MODEL PARAMETERS\n"
         "%   Nsbfs = 6 subfaults\n"
         "%   X,Y,Z coordinates in km; SLIP in m\n";
    // This flag changes only the remark here; the coordinates are moved to match in the loop
    // below.
    s += v.top_centre
             ? "%   Coordinates are given for top-center of each subfault or segment: |'|\n"
             : "%   Coordinates are given for center of each subfault or segment: |'|\n";
    s += "%   Origin of local coordinate system at epicenter: X (EW) = 0, Y (NS) = 0\n";
    // With x_north the labels swap, and so do the third and fourth columns of every row below.
    s += v.x_north ? "%   LAT LON X==NS Y==EW Z SLIP RAKE" : "%   LAT LON X==EW Y==NS Z SLIP RAKE";
    // Two windows add "TW1 rkTW1 TW2 rkTW2" (or rakeTWn), rise adds TRUP RISE, and fixed adds
    // nothing, so its rows end at RAKE.
    if (v.windows == FspVariant::Windows::two) {
        for (const char* n : {"1", "2"})
            s += std::string(" TW") + n + (v.rake_word ? " rakeTW" : " rkTW") + n;
    } else if (v.windows == FspVariant::Windows::rise) {
        s += " TRUP RISE";
    }
    s += "\n% ---------------------------------------------------------------------------------\n";
    // TRUP and RISE of the single-window variant.
    const double trup[] = {0.5, 0.3, 0.0, 0.2, 0.0, 1.0};
    // Read only by the rise variant, one entry per subfault in the positions' order.
    const double rise[] = {1.0, 2.0, 0.0, 1.5, 1.0, 0.5};
    for (std::size_t i = 0; i < at.size(); ++i) {
        // A copy, so the top-centre shift leaves `at` untouched.
        SubfaultPosition p = at[i];
        // The 1 km half width on a 30 degree dip splits into 0.866 km horizontally and 0.5 km
        // vertically.
        if (v.top_centre) {
            // Half a width up dip: north (strike 90 dips south) and up.
            p.north_km += 1.0 * 0.8660254037844386;
            p.depth_km -= 0.5;
        }
        // SLIP and RAKE print fsp_final. For W2 L1, the windows 2 @ 80 and 1 @ 170 are at right
        // angles, so their sum is sqrt(5) = 2.236 m at 80 + atan(1/2) = 106.57.
        s += "  " + number(p.latitude_deg) + "  " + number(p.longitude_deg) + "  " +
             number(v.x_north ? p.north_km : p.east_km) + "  " +
             number(v.x_north ? p.east_km : p.north_km) + "  " + number(p.depth_km) + "  " +
             number(fsp_final[i].slip) + "  " + number(fsp_final[i].rake);
        // Slip then rake for each window, in the same order as the TW/rkTW labels.
        if (v.windows == FspVariant::Windows::two) {
            for (const Window& w : fsp_windows[i])
                s += "  " + number(w.slip) + "  " + number(w.rake);
        } else if (v.windows == FspVariant::Windows::rise) {
            s += "  " + number(trup[i]) + "  " + number(rise[i]);
        }
        s += "\n";
    }
    return s;
}

// The version line, then a PLANE block on two lines, on one line or left out, then POINTS 6. Each
// point gets a header line, a slip line and its series lines.
std::string srf_fixture(const SrfVariant& v) {
    const std::vector<SubfaultPosition> at =
        inspect::subfault_positions(fixture_geometry(), fixture_hypocentre());
    // The top edge's middle: half the length along strike from W2 L2's
    // centre (it is the middle column) and 3 km up dip.
    const SubfaultPosition top =
        inspect::plane_position(fixture_geometry(), fixture_hypocentre(), 0.0, -3.0);
    std::string s = v.version_1 ? "1.0\n" : "2.0\n";
    s += "# written for the tests from the format's definition\n";
    // Three columns by two rows make the plane 3 x 2 km = 6 km long and 2 x 2 km = 4 km wide.
    const std::string first =
        number(top.longitude_deg) + " " + number(top.latitude_deg) + " 3 2 6.0 4.0";
    // Top 1.5 km down. The hypocentre is 0 km along strike from the top's middle, because it sits
    // in the middle column. It is 3 km down dip: one 2 km row plus half of the next.
    const std::string second = "90 30 1.5 0.0 3.0";
    if (v.plane == SrfVariant::Plane::two_lines) {
        s += "PLANE 1\n" + first + "\n" + second + "\n";
    } else if (v.plane == SrfVariant::Plane::one_line) {
        s += "PLANE 1\n" + first + " " + second + "\n";
    }
    s += "POINTS 6\n";
    // The series lines must hold NT1 + NT2 + NT3 values. The second point has NT1 1 and NT2 1, so
    // it has two lines; the third point's counts are all 0, so it has none.
    struct Point {
        double tinit;
        const char* slip;    // RAKE SLIP1 NT1 SLIP2 NT2 SLIP3 NT3
        const char* series;  // lines
    };
    const Point points[] = {
        {1.0, "80 100 2 0 0 0 0", "100 100\n"},
        {1.5, "90 50 1 -25 1 0 0", "100\n-50\n"},
        {0.0, "80 0 0 0 0 0 0", ""},
        {0.5, "70 150 3 0 0 0 0", "100 100 100\n"},
        {0.75, "80 100 1 0 0 0 0", "200\n"},
        {2.0, "-100 50 1 0 0 0 0", "100\n"},
    };
    for (std::size_t i = 0; i < at.size(); ++i) {
        const SubfaultPosition& p = at[i];
        // AREA 4e10 cm2 is 4 km2, one 2 km by 2 km subfault; DT is 0.5 s.
        s += number(p.longitude_deg) + " " + number(p.latitude_deg) + " " + number(p.depth_km) +
             " 90 30 4e10 " + number(points[i].tinit) + " 0.5";
        // Only 2.0 points carry VS and DEN. The first three points (row W1) get 3 km/s and 2.5
        // g/cm3, and the rest get 3.5 km/s and 2.8, as in the FSP layers.
        if (!v.version_1) s += i < 3 ? " 300000 2.5" : " 350000 2.8";
        s += "\n" + std::string(points[i].slip) + "\n" + points[i].series;
    }
    return s;
}

std::string where_and_why(const inspect::ReadProblem& problem) {
    return std::to_string(problem.line) + ":" + std::to_string(problem.column) + ": " +
           problem.message;
}

// Takes the read by value so that the model can be moved out of it.
inspect::KinematicModel model_or_failure(inspect::ModelRead read) {
    if (read.problem) ADD_FAILURE() << where_and_why(*read.problem);
    return std::move(*read.model);
}

// Only the first match is replaced; `text` is taken by value, so the caller's string stays as it
// was.
std::string with_replaced(std::string text, std::string_view find, std::string_view put) {
    const std::size_t at = text.find(find);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no '" << find << "' to replace";
        return text;
    }
    return text.replace(at, find.size(), put);
}

void expect_problem(const inspect::ModelRead& read, std::int64_t line, std::int64_t column,
                    const std::string& message) {
    // A fatal assertion in a helper returns from the helper alone, and the calling test keeps
    // running.
    ASSERT_TRUE(read.problem);
    EXPECT_EQ(read.problem->message, message);
    EXPECT_EQ(read.problem->line, line);
    EXPECT_EQ(read.problem->column, column);
}

}  // namespace rate::testing
