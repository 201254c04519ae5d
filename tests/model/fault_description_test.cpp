// The fault description: a table of broken descriptions, one per kind of
// mistake, each with the exact line the user reads; what each command needs;
// the grid against --grid; the bundled example.

#include "model/fault_description.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.hpp"

namespace {

using rate::inspect::DepthLayer;
using rate::inspect::DepthProfile;
using rate::inspect::FaultDescription;
using rate::inspect::FaultProblem;
using rate::inspect::Needs;
using rate::inspect::parse_fault_description;

// A complete description; cases change one line of it.
const std::vector<std::string> base_lines{
    "rows = 22",                 // 1
    "columns = 43",              // 2
    "strike_deg = 312.0",        // 3
    "dip_deg = 16.0",            // 4
    "subfault_length_km = 2.0",  // 5
    "subfault_width_km = 2.0",   // 6
    "top_depth_km = 2.124",      // 7
    "sample_interval_s = 1.0",   // 8
    "rigidity_pa = 3.0e10",      // 9
    "",                          // 10
    "[hypocentre]",              // 11
    "w = 14",                    // 12
    "l = 11",                    // 13
    "latitude_deg = 38.10",      // 14
    "longitude_deg = 142.86",    // 15
};

// Each line gets its own newline, the last included, so line k of the vector is line k of the
// text, which is what the line:column positions in the expected messages count.
std::string join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The base with lines (1-based) replaced.
std::string with_lines(const std::vector<std::pair<std::size_t, std::string>>& edits) {
    std::vector<std::string> lines = base_lines;
    for (const auto& [n, text] : edits)
        lines.at(n - 1) = text;
    return join(lines);
}

// Replaces a single 1-based line of the base.
std::string with_line(std::size_t n, const std::string& text) {
    return with_lines({{n, text}});
}

// The base with lines `first` to `last` left out.
std::string without_lines(std::size_t first, std::size_t last) {
    std::vector<std::string> lines;
    for (std::size_t i = 1; i <= base_lines.size(); ++i) {
        if (i < first || i > last) lines.push_back(base_lines[i - 1]);
    }
    return join(lines);
}

// problem is the kind of refusal expected, and message is the whole line the user reads, compared
// exactly.
struct BrokenCase {
    std::string name;
    std::string text;
    FaultProblem problem;
    std::string message;
};

// gtest prints a failing parameter with this, so it shows the case's name instead of the struct's
// raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

// The prefix every located message starts with for the name "fault.toml" passed to the parser. It
// is followed by line:column of the offending value, the dotted key path, and what was expected.
const std::string f = "fault.toml:";

// Column numbers point at the value, not the key: in "dip_deg = 0.0" the value starts at column
// 11. Layers are counted from 1, as in rigidity[1]. A unit's typo is told apart from a bad range:
// 25 Pa passes "> 0" but is refused as unphysical.
std::vector<BrokenCase> broken_cases() {
    // In RockThatContradictsItself, 2.7 g/cm3 * (3.5 km/s)^2 = 33.075, and g/cm3 times (km/s)^2 is
    // 1e9 Pa, so the rigidity is 3.3075e10 Pa, (3.3075 - 3) / 3 = 10.25 %, shown as 10.3 %. In the
    // layered case, 2.449 * 3.5^2 = 30.0 agrees down to 5 km, but 2.449 * 4^2 = 39.184 gives
    // 3.9184e10, 30.6 % off, at the first depth past that layer.
    return {
        {"NotToml", with_line(4, "dip_deg = "), FaultProblem::syntax,
         f + "4:11: not TOML: Error while parsing key-value pair: expected value, saw '\\n'"},
        // toml++ quotes the line end raw here; the message stays one line.
        {"NotTomlQuotingALineEnd", with_line(4, "dip_deg = t"), FaultProblem::syntax,
         f + "4:12: not TOML: Error while parsing boolean: expected 'true', saw 't\\n'"},
        {"KeyWithAControlCharacter", with_line(4, "\"dip\\u0001\" = 16.0"),
         FaultProblem::unknown_key,
         f + "4:1: dip\\x01: unknown key; expected one of rows, columns, strike_deg, dip_deg, "
             "subfault_length_km, subfault_width_km, top_depth_km, sample_interval_s, "
             "rigidity_pa, rigidity, vs_km_s, vs, density_g_cm3, density, hypocentre, event"},
        // A typo must not leave the default or the missing key in its place.
        {"MisspeltKey", with_line(4, "dip = 16.0"), FaultProblem::unknown_key,
         f + "4:1: dip: unknown key; expected one of rows, columns, strike_deg, dip_deg, "
             "subfault_length_km, subfault_width_km, top_depth_km, sample_interval_s, "
             "rigidity_pa, rigidity, vs_km_s, vs, density_g_cm3, density, hypocentre, event"},
        {"UnknownKeyInTheHypocentre", with_line(15, "longitude_deg = 142.86\ndepth_km = 10.0"),
         FaultProblem::unknown_key,
         f + "16:1: hypocentre.depth_km: unknown key; expected one of w, l, latitude_deg, "
             "longitude_deg"},
        {"UnknownKeyInALayer",
         with_line(9, "rigidity = [ { to_depth_km = 1e9, pa = 3e10, q = 1 } ]"),
         FaultProblem::unknown_key,
         f + "9:46: rigidity[1].q: unknown key; expected one of to_depth_km, pa"},
        // The table of one property takes that property's unit only.
        {"AnotherPropertysUnitInALayer", with_line(9, "vs = [ { to_depth_km = 1e9, pa = 3.5 } ]"),
         FaultProblem::unknown_key,
         f + "9:29: vs[1].pa: unknown key; expected one of to_depth_km, km_s"},
        {"TextForANumber", with_line(4, "dip_deg = \"16\""), FaultProblem::wrong_type,
         f + "4:11: dip_deg: expected a number, got a string"},
        {"FractionForACount", with_line(1, "rows = 22.0"), FaultProblem::wrong_type,
         f + "1:8: rows: expected an integer, got a floating-point number"},
        {"NumberForTheHypocentreTable", without_lines(11, 15) + "hypocentre = 3\n",
         FaultProblem::wrong_type,
         f + "11:14: hypocentre: expected a table ([hypocentre]), got an integer"},
        {"NumberForALayerTable", with_line(9, "rigidity = 3.0e10"), FaultProblem::wrong_type,
         f + "9:12: rigidity: expected an array of layers [ { to_depth_km = .., pa = .. }, .. ], "
             "got a floating-point number"},
        {"NumberForALayer", with_line(9, "rigidity = [ 3.0e10 ]"), FaultProblem::wrong_type,
         f + "9:14: rigidity[1]: expected a layer { to_depth_km = .., pa = .. }, got a "
             "floating-point number"},
        {"NoLayers", with_line(9, "rigidity = []"), FaultProblem::out_of_range,
         f + "9:12: rigidity: expected at least one layer { to_depth_km = .., pa = .. }, got none"},
        // Dip: 0 is the open end of (0, 90]; 90 is accepted below.
        {"HorizontalFault", with_line(4, "dip_deg = 0.0"), FaultProblem::out_of_range,
         f + "4:11: dip_deg: expected a number in (0, 90], got 0"},
        {"DipBeyondVertical", with_line(4, "dip_deg = 90.5"), FaultProblem::out_of_range,
         f + "4:11: dip_deg: expected a number in (0, 90], got 90.5"},
        {"StrikeBeyondATurn", with_line(3, "strike_deg = 361"), FaultProblem::out_of_range,
         f + "3:14: strike_deg: expected a number in [0, 360], got 361"},
        {"NegativeLength", with_line(5, "subfault_length_km = -2.0"), FaultProblem::out_of_range,
         f + "5:22: subfault_length_km: expected a number > 0, got -2"},
        {"ZeroWidth", with_line(6, "subfault_width_km = 0"), FaultProblem::out_of_range,
         f + "6:21: subfault_width_km: expected a number > 0, got 0"},
        {"TopAboveTheSurface", with_line(7, "top_depth_km = -0.5"), FaultProblem::out_of_range,
         f + "7:16: top_depth_km: expected a number >= 0, got -0.5"},
        // TOML has nan and inf; no key takes them.
        {"NotANumber", with_line(8, "sample_interval_s = nan"), FaultProblem::out_of_range,
         f + "8:21: sample_interval_s: expected a number > 0, got nan"},
        {"InfiniteRigidity", with_line(9, "rigidity_pa = inf"), FaultProblem::out_of_range,
         f + "9:15: rigidity_pa: expected a number > 0, got inf"},
        {"NegativeDensity", with_line(9, "rigidity_pa = 3.0e10\ndensity_g_cm3 = -2.7"),
         FaultProblem::out_of_range, f + "10:17: density_g_cm3: expected a number > 0, got -2.7"},
        {"NoRows", with_line(1, "rows = 0"), FaultProblem::out_of_range,
         f + "1:8: rows: expected an integer >= 1, got 0"},
        {"HypocentreBelowTheGrid", with_line(12, "w = 23"), FaultProblem::out_of_range,
         f + "12:5: hypocentre.w: expected an integer from 1 to 22 (rows), got 23"},
        {"HypocentreBeforeTheGrid", with_line(13, "l = 0"), FaultProblem::out_of_range,
         f + "13:5: hypocentre.l: expected an integer from 1 to 43 (columns), got 0"},
        // The hypocentre is checked against the rows the file states.
        {"HypocentreOutsideASmallerGrid", with_line(1, "rows = 10"), FaultProblem::out_of_range,
         f + "12:5: hypocentre.w: expected an integer from 1 to 10 (rows), got 14"},
        // A geodesic from a pole has no azimuth to start along.
        {"HypocentreAtAPole", with_line(14, "latitude_deg = 90.0"), FaultProblem::out_of_range,
         f + "14:16: hypocentre.latitude_deg: expected a number in (-90, 90), got 90"},
        {"LongitudeBeyondTheAntimeridian", with_line(15, "longitude_deg = 190.0"),
         FaultProblem::out_of_range,
         f + "15:17: hypocentre.longitude_deg: expected a number in [-180, 180], got 190"},
        // The event's keys end up on one FSP header line each.
        {"EventTagOfTwoWords", join(base_lines) + "[event]\ntag = \"s2011 TOHOKU\"\n",
         FaultProblem::out_of_range, f + "17:7: event.tag: expected one word, without blanks"},
        {"EventNameOnTwoLines", join(base_lines) + "[event]\nname = \"Tohoku\\nJapan\"\n",
         FaultProblem::out_of_range, f + "17:8: event.name: expected text on one line"},
        {"EventDateAsText", join(base_lines) + "[event]\ndate = \"03/11/2011\"\n",
         FaultProblem::wrong_type,
         f + "17:8: event.date: expected a date (2011-03-11), got a string"},
        {"EventUnknownKey", join(base_lines) + "[event]\nplace = \"Japan\"\n",
         FaultProblem::unknown_key,
         f + "17:1: event.place: unknown key; expected one of name, date, tag"},
        // Equal depths are the boundary of "strictly increasing".
        {"LayersNotIncreasing",
         with_line(9,
                   "rigidity = [ { to_depth_km = 5.0, pa = 2e10 }, { to_depth_km = 5.0, pa = "
                   "3e10 } ]"),
         FaultProblem::not_increasing,
         f + "9:64: rigidity[2].to_depth_km: expected more than 5 (the layer above ends there), "
             "got 5"},
        {"LayerWithoutItsValue", with_line(9, "rigidity = [ { to_depth_km = 1e9 } ]"),
         FaultProblem::missing, f + "9:14: rigidity[1].pa: missing; every layer needs it"},
        {"ValueAndTable",
         with_line(9, "rigidity_pa = 3.0e10\nrigidity = [ { to_depth_km = 1e9, pa = 3e10 } ]"),
         FaultProblem::conflict,
         f + "10:12: rigidity: expected either rigidity_pa or rigidity, got both"},
        // Values the Earth does not have: most often a unit's typo.
        {"RigidityOfAUnitsTypo", with_line(9, "rigidity_pa = 25"), FaultProblem::unphysical,
         f + "9:15: rigidity_pa: is 25 Pa; rigidities of rock are 1e9 to 2e11 Pa (3.0e10 is "
             "typical)"},
        {"RigidityLayerInKilopascals",
         with_line(9, "rigidity = [ { to_depth_km = 1e9, pa = 3e7 } ]"), FaultProblem::unphysical,
         f + "9:40: rigidity[1].pa: is 3e+07 Pa; rigidities of rock are 1e9 to 2e11 Pa (3.0e10 "
             "is typical)"},
        {"DensityInKilogramsPerCubicMetre",
         with_line(9, "rigidity_pa = 3.0e10\ndensity_g_cm3 = 2700"), FaultProblem::unphysical,
         f + "10:17: density_g_cm3: is 2700 g/cm3; densities of rock are 1 to 6 g/cm3 (2.7 is "
             "typical)"},
        {"ShearSpeedInMetresPerSecond", with_line(9, "rigidity_pa = 3.0e10\nvs_km_s = 3500"),
         FaultProblem::unphysical,
         f + "10:11: vs_km_s: is 3500 km/s; shear-wave speeds of rock are 0.1 to 10 km/s (3.5 is "
             "typical)"},
        {"SubfaultInMetres", with_line(5, "subfault_length_km = 2000"), FaultProblem::unphysical,
         f + "5:22: subfault_length_km: is 2000 km; subfaults are at most 1000 km (1 to 20 is "
             "typical)"},
        {"TopBelowEveryEarthquake", with_line(7, "top_depth_km = 1e20"), FaultProblem::unphysical,
         f + "7:16: top_depth_km: is 1e+20 km; faults lie at depths of 0 to 700 km (0 to 50 is "
             "typical)"},
        // Readers of SRF take the rigidity as density * Vs^2.
        {"RockThatContradictsItself",
         with_line(9, "rigidity_pa = 3.0e10\nvs_km_s = 3.5\ndensity_g_cm3 = 2.7"),
         FaultProblem::contradiction,
         f + "9:15: rigidity_pa: density 2.7 g/cm3 and Vs 3.5 km/s give a rigidity of 3.3075e+10 "
             "Pa (density * Vs^2), 10.3 % from the 3e+10 Pa given; readers of SRF take density * "
             "Vs^2"},
        {"RockThatContradictsItselfBelowALayer",
         with_line(9,
                   "rigidity_pa = 3.0e10\nvs = [ { to_depth_km = 5, km_s = 3.5 }, { to_depth_km "
                   "= 1e9, km_s = 4 } ]\ndensity_g_cm3 = 2.449"),
         FaultProblem::contradiction,
         f + "9:15: rigidity_pa: at 5 km, density 2.449 g/cm3 and Vs 4 km/s give a rigidity of "
             "3.9184e+10 Pa (density * Vs^2), 30.6 % from the 3e+10 Pa given; readers of SRF take "
             "density * Vs^2"},
        // The deepest centre of the base lies at 2.124 + 21.5 * 2 sin 16 = 13.976 km.
        {"LayersEndAboveTheFault",
         with_line(9,
                   "rigidity = [ { to_depth_km = 5.0, pa = 2e10 }, { to_depth_km = 10.0, pa = "
                   "3e10 } ]"),
         FaultProblem::too_shallow,
         f + "9:12: rigidity: expected layers down to at least 13.9764 km (the deepest subfault "
             "centre), got layers down to 10 km"},
    };
}

// Runs every case from broken_cases() through the parser.
class BrokenDescription : public ::testing::TestWithParam<BrokenCase> {};

// A refusal must give no description and an error together. Both the kind and the exact message
// are checked, so any change of wording in the parser shows here.
TEST_P(BrokenDescription, IsRefusedWithTheKeyAndWhatWasExpected) {
    const BrokenCase& c = GetParam();
    const auto parsed = parse_fault_description(c.text, "fault.toml");
    ASSERT_FALSE(parsed.description.has_value());
    ASSERT_TRUE(parsed.error.has_value());
    EXPECT_EQ(parsed.error->problem, c.problem);
    EXPECT_EQ(parsed.error->message, c.message);
}

// gtest builds test names from the case names, so each must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(FaultDescription, BrokenDescription, ::testing::ValuesIn(broken_cases()),
                         [](const auto& info) { return info.param.name; });

// check receives the parsed description and makes its own expectations, since each case looks at
// different fields.
struct AcceptedCase {
    std::string name;
    std::string text;
    std::function<void(const FaultDescription&)> check;
};

// Prints only the name, as for the broken cases.
void PrintTo(const AcceptedCase& c, std::ostream* os) {
    *os << c.name;
}

// Each case stays within what the parser accepts, at the edges of its ranges: dip 90, top depth 0,
// the last subfault, longitude -180.
std::vector<AcceptedCase> accepted_cases() {
    return {
        {"TheBase", join(base_lines),
         [](const FaultDescription& d) {
             // The grid read from rows and columns; grid_stated records that the file gave it.
             EXPECT_EQ(d.grid.nw, 22);
             EXPECT_EQ(d.grid.nl, 43);
             EXPECT_TRUE(d.grid_stated);
             // geometry() and hypocentre() gather the fields this base supplies; the single-field
             // cases below read the optional fields directly.
             EXPECT_EQ(d.geometry().strike_deg, 312.0);
             EXPECT_EQ(d.geometry().top_depth_km, 2.124);
             EXPECT_EQ(d.sample_interval_s, 1.0);
             // A single rigidity_pa becomes a profile that is uniform over depth, so it compares
             // equal to DepthProfile::uniform.
             EXPECT_EQ(d.rigidity_pa, DepthProfile::uniform(3.0e10));
             EXPECT_EQ(d.hypocentre().w, 14);
             EXPECT_EQ(d.hypocentre().l, 11);
             EXPECT_EQ(d.hypocentre().latitude_deg, 38.10);
             EXPECT_EQ(d.hypocentre().longitude_deg, 142.86);
             // No shear speed was given, so none is filled in.
             EXPECT_FALSE(d.vs_km_s.has_value());
         }},
        {"VerticalFault", with_line(4, "dip_deg = 90.0"),
         [](const FaultDescription& d) { EXPECT_EQ(d.dip_deg, 90.0); }},
        {"IntegersForReals", with_line(4, "dip_deg = 16"),
         [](const FaultDescription& d) { EXPECT_EQ(d.dip_deg, 16.0); }},
        {"TopAtTheSurface", with_line(7, "top_depth_km = 0"),
         [](const FaultDescription& d) { EXPECT_EQ(d.top_depth_km, 0.0); }},
        {"GridByDefault", without_lines(1, 2),
         [](const FaultDescription& d) {
             // Without rows and columns the grid falls back to 22x43, and the hypocentre at w 14,
             // l 11 still fits inside it.
             EXPECT_EQ(d.grid.nw, 22);
             EXPECT_EQ(d.grid.nl, 43);
             // The fallback is marked as not stated, which check_grid_agrees uses to word its
             // message.
             EXPECT_FALSE(d.grid_stated);
         }},
        {"HypocentreInTheLastSubfault", with_lines({{12, "w = 22"}, {13, "l = 43"}}),
         [](const FaultDescription& d) {
             // Both bounds are inclusive: 22 rows and 43 columns.
             EXPECT_EQ(d.hypocentre_w, 22);
             EXPECT_EQ(d.hypocentre_l, 43);
         }},
        {"HypocentreOnTheAntimeridian", with_line(15, "longitude_deg = -180"),
         [](const FaultDescription& d) { EXPECT_EQ(d.hypocentre_longitude_deg, -180.0); }},
        {"RigidityByDepth",
         with_line(9,
                   "rigidity = [ { to_depth_km = 5.0, pa = 2.0e10 }, { to_depth_km = 1.0e9, pa "
                   "= 3.5e10 } ]"),
         [](const FaultDescription& d) {
             // The layers come back in file order, each as (to_depth_km, value).
             ASSERT_TRUE(d.rigidity_pa.has_value());
             // Two layers with different values make a profile that is not uniform.
             EXPECT_FALSE(d.rigidity_pa->is_uniform());
             EXPECT_EQ(d.rigidity_pa->layers(),
                       (std::vector<DepthLayer>{{5.0, 2.0e10}, {1.0e9, 3.5e10}}));
         }},
        // density * Vs^2 is the rigidity in each layer, to 1 %.
        {"ShearSpeedAndDensity",
         with_line(9,
                   "rigidity = [ { to_depth_km = 4, pa = 3e10 }, { to_depth_km = 40, pa = "
                   "3.5525e10 } ]\nvs_km_s = 3.5\n"
                   "density = [ { to_depth_km = 4, g_cm3 = 2.449 }, { to_depth_km = 40, g_cm3 = "
                   "2.9 } ]"),
         [](const FaultDescription& d) {
             // The layers agree with density * Vs^2: 2.449 * 3.5^2 = 30.0, or 3e10 Pa, and 2.9 *
             // 3.5^2 = 35.525, or 3.5525e10 Pa. The second layer reaches 40 km, past the deepest
             // subfault centre of 13.976 km.
             EXPECT_EQ(d.vs_km_s, DepthProfile::uniform(3.5));
             ASSERT_TRUE(d.density_g_cm3.has_value());
             // 13.9 km lies below the first layer's end at 4 km, so the second layer's 2.9
             // applies.
             EXPECT_EQ(d.density_g_cm3->at(13.9), 2.9);
         }},
        // FSP's Event lines: a date as the database writes it.
        {"Event",
         join(base_lines) + "[event]\nname = \"Tohoku-oki (Japan)\"\ndate = 2011-03-11\n"
                            "tag = \"s2011TOHOKUrate\"\n",
         [](const FaultDescription& d) {
             // The name keeps its blanks and parentheses; only the tag must be one word.
             EXPECT_EQ(d.event_name, "Tohoku-oki (Japan)");
             // A TOML date 2011-03-11 comes back as month/day/year text.
             EXPECT_EQ(d.event_date, "03/11/2011");
             // The tag is kept exactly as written.
             EXPECT_EQ(d.event_tag, "s2011TOHOKUrate");
         }},
        {"EventWithoutTag", join(base_lines) + "[event]\nname = \"Tohoku\"\n",
         [](const FaultDescription& d) {
             // Each event key is separate; the ones left out stay empty.
             EXPECT_EQ(d.event_name, "Tohoku");
             EXPECT_FALSE(d.event_tag.has_value());
             EXPECT_FALSE(d.event_date.has_value());
         }},
        // Keys nothing needs may be left out: only require() asks for them.
        {"OnlyTheGrid", "rows = 3\ncolumns = 4\n",
         [](const FaultDescription& d) {
             // Two keys are enough to parse; everything else stays empty until require() asks for
             // it.
             EXPECT_EQ(d.grid.nw, 3);
             EXPECT_FALSE(d.strike_deg.has_value());
             EXPECT_FALSE(d.hypocentre_w.has_value());
         }},
    };
}

// Runs every case from accepted_cases() through the parser.
class AcceptedDescription : public ::testing::TestWithParam<AcceptedCase> {};

// Checks that each case parses, then runs its own check on the result.
TEST_P(AcceptedDescription, ReadsEveryValue) {
    const AcceptedCase& c = GetParam();
    const auto parsed = parse_fault_description(c.text, "fault.toml");
    // gtest streams the message only when the assertion fails, so error is read only when there is
    // no description.
    ASSERT_TRUE(parsed.description.has_value()) << parsed.error->message;
    // The description is known to be present here, so its check can read it directly.
    c.check(*parsed.description);
}

INSTANTIATE_TEST_SUITE_P(FaultDescription, AcceptedDescription,
                         ::testing::ValuesIn(accepted_cases()),
                         [](const auto& info) { return info.param.name; });

// needs names the commands' requirements to check, and message is the exact text require() should
// give for the first key missing.
struct NeedsCase {
    std::string name;
    std::string text;
    Needs needs;
    std::string message;  // empty: the needs are met
};

// Prints only the name, as for the other tables.
void PrintTo(const NeedsCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds descriptions from fragments, so each case holds just the keys it means to have.
std::vector<NeedsCase> needs_cases() {
    const std::string sizes = "subfault_length_km = 2.0\nsubfault_width_km = 2.0\n";
    // The geometry uses a top depth of 2.0, not 2.124; these cases need the key to be present and
    // do not test its value.
    const std::string geometry = "strike_deg = 312.0\ndip_deg = 16.0\ntop_depth_km = 2.0\n" + sizes;
    // The second layer ends at 1e9 km, so depth coverage never decides a case here.
    const std::string layers =
        "rigidity = [ { to_depth_km = 5.0, pa = 2e10 }, { to_depth_km = 1e9, pa = 3e10 } ]\n";
    // Only the first missing key is named, in a fixed order: with nothing given, positions report
    // strike_deg. The plane needs the hypocentre's subfault but not its latitude, and its message
    // still says "positions need it".
    return {
        {"NothingNeedsNothing", "", Needs{}, ""},
        {"PositionsNeedTheGeometry", "", Needs{.positions = true},
         "fault.toml: strike_deg: missing; positions need it"},
        {"PositionsNeedTheHypocentresPlace", geometry + "[hypocentre]\nw = 1\nl = 1\n",
         Needs{.positions = true},
         "fault.toml: hypocentre.latitude_deg: missing; positions need it"},
        {"PlaneNeedsTheHypocentresSubfault", geometry, Needs{.plane = true},
         "fault.toml: hypocentre.w: missing; positions need it"},
        {"PlaneNeedsNoLatitude", geometry + "[hypocentre]\nw = 1\nl = 1\n", Needs{.plane = true},
         ""},
        {"PositionsMet",
         geometry + "[hypocentre]\nw = 1\nl = 1\nlatitude_deg = 0\nlongitude_deg = 0\n",
         Needs{.positions = true}, ""},
        {"TimesNeedTheInterval", geometry, Needs{.times = true},
         "fault.toml: sample_interval_s: missing; times need it"},
        {"MomentNeedsTheSizes", "rigidity_pa = 3e10\n", Needs{.moment = true},
         "fault.toml: subfault_length_km: missing; the moment needs it"},
        {"MomentNeedsARigidity", sizes, Needs{.moment = true},
         "fault.toml: rigidity_pa: missing; the moment needs it, or a rigidity table by depth"},
        // One rigidity holds at every depth: no geometry beyond the sizes.
        {"UniformMomentNeedsNoDepth", sizes + "rigidity_pa = 3e10\n", Needs{.moment = true}, ""},
        {"LayeredMomentNeedsTheDepths", sizes + layers, Needs{.moment = true},
         "fault.toml: dip_deg: missing; a rigidity that changes with depth needs it"},
        {"LayeredMomentMet", geometry + layers, Needs{.moment = true}, ""},
    };
}

// Parses each case's text, then asks require() whether the requested needs are met.
class DescriptionNeeds : public ::testing::TestWithParam<NeedsCase> {};

// Every case must parse; require() then returns an error only when a need is unmet, and that
// error's kind is always missing.
TEST_P(DescriptionNeeds, NamesTheFirstMissingKey) {
    const NeedsCase& c = GetParam();
    const auto parsed = parse_fault_description(c.text, "fault.toml");
    ASSERT_TRUE(parsed.description.has_value()) << parsed.error->message;
    // Called without a namespace, so it is found through the argument's namespace.
    const auto error = require(*parsed.description, c.needs);
    if (c.message.empty()) {
        // The message is streamed only on failure, which here means an error came back.
        EXPECT_FALSE(error.has_value()) << error->message;
    } else {
        ASSERT_TRUE(error.has_value());
        // require() reports only absent keys, never out-of-range values, which parsing has already
        // refused.
        EXPECT_EQ(error->problem, FaultProblem::missing);
        EXPECT_EQ(error->message, c.message);
    }
}

// Instantiates the needs table under the same suite prefix as the others.
INSTANTIATE_TEST_SUITE_P(FaultDescription, DescriptionNeeds, ::testing::ValuesIn(needs_cases()),
                         [](const auto& info) { return info.param.name; });

// check_grid_agrees returns nothing when the description's grid equals the shape given by --grid,
// and an error naming the first axis that differs otherwise.
TEST(FaultDescriptionGrid, MustAgreeWithTheGridTheFileIsReadWith) {
    const auto stated = parse_fault_description("rows = 22\ncolumns = 20\n", "f.toml");
    // Empty text parses to the default grid of 22x43, which is not marked as stated.
    const auto defaulted = parse_fault_description("", "f.toml");
    // Both must parse before their grids can be compared.
    ASSERT_TRUE(stated.description && defaulted.description);

    // Agreement holds for a stated grid and for a defaulted one alike.
    EXPECT_FALSE(check_grid_agrees(*stated.description, {22, 20}).has_value());
    EXPECT_FALSE(check_grid_agrees(*defaulted.description, {22, 43}).has_value());

    // The rows agree and the columns do not, so the columns are reported.
    const auto columns = check_grid_agrees(*stated.description, {22, 43});
    ASSERT_TRUE(columns.has_value());
    EXPECT_EQ(columns->problem, FaultProblem::grid_mismatch);
    // The position 2:11 points at the value 20 on the columns line.
    EXPECT_EQ(columns->message, "f.toml:2:11: columns: expected 43 as --grid 22x43 gives, got 20");
    // A grid the file leaves to the default still has to agree.
    const auto rows = check_grid_agrees(*defaulted.description, {10, 43});
    // The defaulted grid has no line to point at, so the message carries no position and says
    // where the 22 came from instead.
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->message,
              "f.toml: rows: expected 10 as --grid 10x43 gives, got 22 (the default)");
}

// Loads the example description from the path EXAMPLE_FAULT gives, rather than from text.
TEST(FaultDescriptionFile, TheBundledExampleDescribesTheExample) {
    const auto loaded = rate::inspect::load_fault_description(EXAMPLE_FAULT);
    ASSERT_TRUE(loaded.description.has_value()) << loaded.error->message;
    const FaultDescription& d = *loaded.description;
    // All three needs are asked for at once, so the example must hold every key the commands use.
    EXPECT_FALSE(require(d, {.positions = true, .times = true, .moment = true}).has_value());
    // The example's grid must match the program's fixed grid shape.
    EXPECT_FALSE(check_grid_agrees(d, rate::fixed_shape).has_value());
    // tools/make_example.cpp: the rupture starts at W14 L11 and spreads at
    // 2.6 km per one-second sample over 2 km subfaults striking 312, dipping 16.
    EXPECT_EQ(d.hypocentre().w, 14);
    EXPECT_EQ(d.hypocentre().l, 11);
    EXPECT_EQ(d.geometry().strike_deg, 312.0);
    EXPECT_EQ(d.geometry().dip_deg, 16.0);
    EXPECT_EQ(d.geometry().subfault_length_km, 2.0);
    EXPECT_EQ(d.geometry().subfault_width_km, 2.0);
    EXPECT_EQ(d.sample_interval_s, 1.0);
}

TEST(FaultDescriptionFile, UnreadableFileNamesTheSystemsReason) {
    // TempDir gives a directory in which none.toml does not exist.
    const rate::testing::TempDir dir;
    // The system's own text for a missing file, "No such file or directory", is appended after
    // "cannot read:".
    const auto missing = rate::inspect::load_fault_description(dir / "none.toml");
    ASSERT_TRUE(missing.error.has_value());
    EXPECT_EQ(missing.error->problem, FaultProblem::unreadable);
    EXPECT_EQ(missing.error->message,
              (dir / "none.toml").string() + ": cannot read: No such file or directory");
    // Reading a directory fails too, and the message carries the system's "Is a directory".
    const auto folder = rate::inspect::load_fault_description(dir.path());
    ASSERT_TRUE(folder.error.has_value());
    EXPECT_EQ(folder.error->message, dir.path().string() + ": cannot read: Is a directory");
}

// Each layer is (to_depth_km, value) and holds from the end of the layer above down to its own
// end, that end included.
TEST(DepthProfile, ALayerHoldsDownToItsDepthIncluded) {
    // This profile gives 2e10 Pa down to 5 km and 3.5e10 Pa from there to 40 km.
    const auto p = DepthProfile::layered({{5.0, 2.0e10}, {40.0, 3.5e10}});
    struct {
        double depth;
        std::optional<double> value;
    } const cases[] = {
        {-1.0, 2.0e10},                     // above the surface: the first layer reaches up
        {4.999, 2.0e10},    {5.0, 2.0e10},  // the boundary belongs to the layer above
        {5.000001, 3.5e10}, {40.0, 3.5e10}, {40.000001, std::nullopt},  // below the last layer
    };
    // Each depth is checked against the value expected at it; past 40 km there is none.
    for (const auto& c : cases)
        EXPECT_EQ(p.at(c.depth), c.value) << c.depth;
    // A uniform profile has no bottom, so any depth, however deep, returns its value.
    EXPECT_EQ(DepthProfile::uniform(3.0e10).at(1.0e300), 3.0e10);
}

}  // namespace
