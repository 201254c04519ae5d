// The FSP export of the finite small model: every header value worked out by
// hand, the columns, each subfault's line, and a writer that gives up.

#include "exports/fsp_export.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/small_model.hpp"
#include "support/test_support.hpp"

namespace {

using rate::testing::finite_small_model;
using rate::testing::lines_of;
using rate::testing::SmallModel;

std::string fsp_text(const SmallModel& m) {
    rate::testing::PieceSink sink;
    EXPECT_TRUE(rate::inspect::write_fsp(m.model, m.fault, sink).ok());
    return sink.text;
}

std::vector<double> numbers_of(const std::string& line) {
    std::vector<double> values;
    std::istringstream in(line);
    for (std::string t; in >> t;)
        values.push_back(std::strtod(t.c_str(), nullptr));
    return values;
}

// "% Size : LEN = 3 km  WID = 4 km" -> Size.LEN 3, Size.WID 4, as a reader
// taking the words around each " = " finds them; a pair on a line without
// a label is named alone.
std::map<std::string, double> header_pairs(const std::vector<std::string>& lines) {
    std::map<std::string, double> pairs;
    for (const std::string& line : lines) {
        if (line.empty() || line[0] != '%') break;
        std::vector<std::string> words;
        std::istringstream in(line.substr(1));
        for (std::string w; in >> w;)
            words.push_back(w);
        const bool labelled = words.size() > 1 && words[1] == ":";
        for (std::size_t i = 1; i + 1 < words.size(); ++i) {
            if (words[i] != "=") continue;
            const std::string name = labelled ? words[0] + "." + words[i - 1] : words[i - 1];
            pairs[name] = std::strtod(words[i + 1].c_str(), nullptr);
        }
    }
    return pairs;
}

TEST(FspExport, HeaderFromTheDescriptionAndTheModel) {
    const auto lines = lines_of(fsp_text(finite_small_model()));
    const auto pairs = header_pairs(lines);
    struct Expected {
        const char* name;
        double value;
        double tolerance;
    };
    const Expected expected[] = {
        // The hypocentre W1 L2: 1 km + half a row (1 km) * sin 30 down.
        {"Loc.LAT", 10.0, 0.0},
        {"Loc.LON", 20.0, 0.0},
        {"Loc.DEP", 1.5, 0.0},
        {"Size.LEN", 3.0, 0.0},
        {"Size.WID", 4.0, 0.0},
        // M0 = 3.5e17 + 1.86e17 (small_model.hpp); Mw = 2/3 (log10 M0 - 9.1).
        {"Size.Mo", 5.36e17, 1e3},
        {"Size.Mw", 5.752776526461847, 1e-12},
        {"Mech.STRK", 90.0, 0.0},
        {"Mech.DIP", 30.0, 0.0},
        // The final slips weighted by mu * area, summed as vectors:
        // (4e16 * 2.5 + 6e16 * 2.1, 4e16 * 5 + 6e16 * 0.5) along (35, 125),
        // 35 + atan2(2.3, 2.26) degrees.
        {"Mech.RAKE", 80.50258166672103, 1e-9},
        {"Mech.Htop", 1.0, 0.0},
        {"Rupt.HypX", 1.5, 0.0},
        {"Rupt.Hypz", 1.0, 0.0},
        {"Rupt.avTr", 999.0, 0.0},
        {"Rupt.avVr", 999.0, 0.0},
        {"Invs.Nx", 3.0, 0.0},
        {"Invs.Nz", 2.0, 0.0},
        {"Invs.Fmin", 999.0, 0.0},
        {"Invs.Fmax", 999.0, 0.0},
        {"Invs.Dx", 1.0, 0.0},
        {"Invs.Dz", 2.0, 0.0},
        {"Invs.Ntw", 47.0, 0.0},
        {"Invs.Nsg", 1.0, 0.0},
        {"Invs.LEN", 999.0, 0.0},
        {"Invs.SHF", 0.5, 0.0},
        {"Nsbfs", 6.0, 0.0},
    };
    for (const Expected& e : expected) {
        const auto it = pairs.find(e.name);
        ASSERT_NE(it, pairs.end()) << e.name;
        EXPECT_NEAR(it->second, e.value, e.tolerance) << e.name;
    }
    // Units where the database writes them, and the variants we write.
    const auto has = [&](const std::string& text) {
        for (const auto& line : lines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(has("% Size : LEN = 3 km  WID = 4 km  Mw = "));
    EXPECT_TRUE(has("% Nsbfs = 6 subfaults"));
    EXPECT_TRUE(has("subfault centres, Hypz (not HypZ), rkTW (not rakeTW)"));
}

// The database's header, line by line, as its parsers read it: EventTAG
// first after the Event line, the unit after every value (999 included), the
// bracketed remarks, then the Data line. The rest of each line is checked
// above.
TEST(FspExport, HeaderLinesAsTheDatabaseWritesThem) {
    const auto lines = lines_of(fsp_text(finite_small_model()));
    ASSERT_GT(lines.size(), 20U);
    const std::vector<std::pair<std::size_t, std::string>> expected{
        {2, "%"},
        // No event keys: the rate file's stem, and 999 for the date.
        {3, "% Event : small   999"},
        {4, "% EventTAG: small"},
        {5, "%"},
        {9, "% Rupt : HypX = 1.5 km  Hypz = 1 km  avTr = 999 s  avVr = 999 km/s"},
        {13, "% Invs : Nx = 3  Nz = 2  Fmin = 999 Hz  Fmax = 999 Hz"},
        {15, "% Invs : Ntw = 47  Nsg = 1  (# of time-windows,# of fault segments)"},
        {16, "% Invs : LEN = 999 s  SHF = 0.5 s  (time-window length and time-shift)"},
        {17, "% SVF  : 999  (type of slip-velocity function used)"},
        {18, "%"},
        {19, "% Data : SGM TELE GPS tril level"},
    };
    for (const auto& [number, text] : expected)
        EXPECT_EQ(lines[number - 1], text) << "line " << number;
    EXPECT_TRUE(lines[0].starts_with("% ---") &&
                lines[0].find("FINITE-SOURCE RUPTURE MODEL") != std::string::npos);
}

TEST(FspExport, EventFromTheDescription) {
    SmallModel m = finite_small_model();
    m.model.fault.event_name = "Test quake (Nowhere)";
    m.model.fault.event_date = "03/11/2011";
    m.model.fault.event_tag = "s2011TESTxxrate";
    const auto lines = lines_of(fsp_text(m));
    ASSERT_GT(lines.size(), 4U);
    EXPECT_EQ(lines[2], "% Event : Test quake (Nowhere)   03/11/2011");
    EXPECT_EQ(lines[3], "% EventTAG: s2011TESTxxrate");
}

// The description's layers, merged, top down: the small model's rigidity
// changes at 2 km (2e10, then 3e10 Pa) and its shear speed is 3.2 km/s
// everywhere; the density is what makes DENS x S-VEL^2 the rigidity,
// 2e10 / 3200^2 and 3e10 / 3200^2 kg/m3. P-VEL, QP and QS are not known.
TEST(FspExport, VelocityDensityBlockFromTheDescription) {
    const auto lines = lines_of(fsp_text(finite_small_model()));
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != "% VELOCITY-DENSITY STRUCTURE")
        ++at;
    ASSERT_LT(at + 7, lines.size());
    EXPECT_EQ(lines[at + 1], "% No. of layers = 2");
    EXPECT_EQ(lines[at + 2], "%");
    EXPECT_NE(lines[at + 3].find("DEPTH  P-VEL  S-VEL"), std::string::npos);
    EXPECT_NE(lines[at + 4].find("[km]"), std::string::npos);
    const struct {
        double top_km;
        double density;
    } layers[] = {{0.0, 1.953125}, {2.0, 2.9296875}};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string& line = lines[at + 5 + i];
        ASSERT_TRUE(line.starts_with("% ")) << line;
        const auto v = numbers_of(line.substr(1));
        ASSERT_EQ(v.size(), 6U) << line;
        EXPECT_EQ(v[0], layers[i].top_km);
        EXPECT_EQ(v[1], 999.0);
        EXPECT_EQ(v[2], 3.2);
        EXPECT_NEAR(v[3], layers[i].density, 1e-15);
        EXPECT_EQ(v[4], 999.0);
        EXPECT_EQ(v[5], 999.0);
    }
    EXPECT_EQ(lines[at + 7], "%");
}

TEST(FspExport, ColumnsNameEveryWindowAndEveryLineHoldsThem) {
    const auto lines = lines_of(fsp_text(finite_small_model()));
    std::size_t column_line = 0;
    while (column_line < lines.size() && !lines[column_line].starts_with("% LAT LON"))
        ++column_line;
    ASSERT_LT(column_line + 2, lines.size());
    std::string expected = "% LAT LON X==EW Y==NS Z SLIP RAKE TRUP RISE";
    for (int n = 1; n <= 47; ++n)
        expected += " TW" + std::to_string(n) + " rkTW" + std::to_string(n);
    EXPECT_EQ(lines[column_line], expected);
    // A rule, then the data and nothing else; every line before is a header line.
    EXPECT_TRUE(lines[column_line + 1].starts_with("% ---"));
    for (std::size_t i = 0; i < column_line; ++i)
        EXPECT_EQ(lines[i][0], '%') << "line " << i + 1;
    ASSERT_EQ(lines.size(), column_line + 2 + 6);
    // Columns line up: every number ends where the column's widest does.
    std::vector<std::size_t> ends;
    for (std::size_t i = column_line + 2; i < lines.size(); ++i) {
        EXPECT_EQ(numbers_of(lines[i]).size(), 9U + 2U * 47U) << "line " << i + 1;
        std::vector<std::size_t> line_ends;
        for (std::size_t c = 0; c < lines[i].size(); ++c) {
            if (lines[i][c] != ' ' && (c + 1 == lines[i].size() || lines[i][c + 1] == ' '))
                line_ends.push_back(c);
        }
        if (ends.empty()) ends = line_ends;
        EXPECT_EQ(line_ends, ends) << "line " << i + 1;
    }
}

// One subfault's line: km east and north of the hypocentre W1 L2 (strike
// east, so along strike is east and down dip, 2 cos 30 km a row, south),
// depth, final slip and rake.
struct SubfaultCase {
    std::string name;
    std::int32_t w;
    std::int32_t l;
    double east_km;
    double north_km;
    double depth_km;
    double slip_m;
    double rake_deg;
    // Where windows 1 and 2 point, NaN where they do not slip: the final
    // rake stands in for them and every later window.
    double window1_rake_deg;
    double window2_rake_deg;
    // When it slips: its first window's time, and on to its last's.
    double trup_s;
    double rise_s;
};

void PrintTo(const SubfaultCase& c, std::ostream* os) {
    *os << c.name;
}

const double nan = std::numeric_limits<double>::quiet_NaN();

class FspSubfault : public ::testing::TestWithParam<SubfaultCase> {};

TEST_P(FspSubfault, LineHoldsItsPlaceFinalSlipAndEveryWindow) {
    const SubfaultCase& c = GetParam();
    const SmallModel m = finite_small_model();
    const auto lines = lines_of(fsp_text(m));
    ASSERT_GE(lines.size(), 6U);
    // Along strike fastest from W1, the last six lines.
    const auto v =
        numbers_of(lines[lines.size() - 6 + static_cast<std::size_t>((c.w - 1) * 3 + c.l - 1)]);
    ASSERT_EQ(v.size(), 103U);
    const auto& p = m.fault.position(c.l, c.w);
    EXPECT_EQ(v[0], p.latitude_deg);
    EXPECT_EQ(v[1], p.longitude_deg);
    EXPECT_NEAR(v[2], c.east_km, 1e-15);
    EXPECT_NEAR(v[3], c.north_km, 1e-15);
    EXPECT_EQ(v[4], c.depth_km);
    EXPECT_NEAR(v[5], c.slip_m, 1e-15);
    EXPECT_NEAR(v[6], c.rake_deg, 1e-12);
    EXPECT_EQ(v[7], c.trup_s);
    EXPECT_EQ(v[8], c.rise_s);
    // Each window's slip, the tables' doubles to the last bit, and where it
    // points.
    for (std::size_t n = 0; n < 47; ++n) {
        EXPECT_EQ(v[9 + 2 * n], m.tables[n].slip(c.l, c.w)) << "TW" << n + 1;
        const double own = n == 0 ? c.window1_rake_deg : n == 1 ? c.window2_rake_deg : nan;
        EXPECT_NEAR(v[10 + 2 * n], std::isnan(own) ? c.rake_deg : own, 1e-12) << "rkTW" << n + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    FspExport, FspSubfault,
    ::testing::Values(
        // Window 1 ends at 0.5 s.
        SubfaultCase{"ColumnBackIsWest", 1, 1, -1.0, 0.0, 1.5, 1.0, 35.0, 35.0, nan, 0.5, 0.0},
        SubfaultCase{"Hypocentre", 1, 2, 0.0, 0.0, 1.5, 3.0, 125.0, 125.0, nan, 0.5, 0.0},
        SubfaultCase{"ColumnAheadIsEast", 1, 3, 1.0, 0.0, 1.5, 2.5, 88.13010235415598,
                     88.13010235415598, nan, 0.5, 0.0},
        // Never slips: the model's moment-weighted mean rake, no rupture time.
        SubfaultCase{"NoSlip", 2, 1, -1.0, -1.7320508075688774, 2.5, 0.0, 80.502581666721028, nan,
                     nan, 0.0, 0.0},
        // 1 m back in window 1 (rake -145, where the tables say 35), 3 m
        // forward in window 2.
        SubfaultCase{"RowBelowIsSouth", 2, 2, 0.0, -1.7320508075688774, 2.5, 2.0, 35.0, -145.0,
                     35.0, 0.5, 0.5},
        SubfaultCase{"TurnedByTwoWindows", 2, 3, 1.0, -1.7320508075688774, 2.5, 0.5099019513592785,
                     113.69006752597979, 125.0, 35.0, 0.5, 0.5}),
    [](const auto& info) { return info.param.name; });

TEST(FspExport, StopsWhereTheWriterGivesUp) {
    // About 300 kB: several pieces.
    const SmallModel m = rate::testing::zero_example_model();
    rate::testing::PieceSink whole;
    ASSERT_TRUE(rate::inspect::write_fsp(m.model, m.fault, whole).ok());
    ASSERT_GE(whole.calls, 3U);
    rate::testing::PieceSink refusing(2);
    EXPECT_FALSE(rate::inspect::write_fsp(m.model, m.fault, refusing).ok());
    EXPECT_EQ(refusing.calls, 2U);
    EXPECT_FALSE(refusing.text.empty());
    EXPECT_TRUE(whole.text.starts_with(refusing.text));
}

}  // namespace
