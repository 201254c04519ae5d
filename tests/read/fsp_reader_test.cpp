// The FSP reader on small files written from the format's definition: each
// variant the database's files come in, and a table of malformed files with
// the line and column of what is wrong.

#include "read/fsp_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "model/fault_quantities.hpp"
#include "model/quantities.hpp"
#include "support/exchange_fixtures.hpp"

namespace {

using rate::inspect::KinematicModel;
using rate::inspect::ModelRead;
using rate::testing::expect_problem;
using rate::testing::fsp_fixture;
using rate::testing::FspVariant;
using rate::testing::with_replaced;

KinematicModel read_ok(const std::string& text) {
    return rate::testing::model_or_failure(rate::inspect::read_fsp(text, "test.fsp"));
}

// Final slip and rake of the fixture's subfaults, rows from the top.
struct Final {
    double slip;
    double rake;
};
constexpr Final finals[] = {{1.0, 80.0}, {1.0, 90.0},
                            {0.0, 0.0},  {2.23606797749979, 106.56505117707799},
                            {3.0, 80.0}, {1.0, -100.0}};

void expect_fixture_slips(const KinematicModel& m) {
    for (std::int32_t iw = 1; iw <= 2; ++iw) {
        for (std::int32_t il = 1; il <= 3; ++il) {
            SCOPED_TRACE("W" + std::to_string(iw) + " L" + std::to_string(il));
            const Final& want = finals[(iw - 1) * 3 + (il - 1)];
            const rate::inspect::FinalSlip got = rate::inspect::final_slip(m, il, iw);
            EXPECT_NEAR(got.slip_m, want.slip, 1e-12);
            if (want.slip > 0.0) {
                EXPECT_NEAR(got.rake_deg, want.rake, 1e-9);
            }
        }
    }
}

struct Variant {
    const char* name;
    FspVariant variant;
};

class FspVariants : public ::testing::TestWithParam<Variant> {};

// Every variant of the multi-window layout reads as the same model: the
// header's geometry, the windows at SHF, the rigidity by layer, the
// hypocentre W2 L2 (found from the coordinates where HypX and HypZ are not
// known, and the top edge from Z where Htop is not).
TEST_P(FspVariants, ReadAsTheSameModel) {
    const KinematicModel m = read_ok(fsp_fixture(GetParam().variant));
    ASSERT_EQ(m.shape().nw, 2);
    ASSERT_EQ(m.shape().nl, 3);
    EXPECT_EQ(m.windows(), 2);
    EXPECT_EQ(m.start_time_s, 0.0);
    const rate::inspect::FaultDescription& d = m.fault;
    EXPECT_EQ(d.sample_interval_s, 0.5);
    EXPECT_EQ(d.strike_deg, 90.0);
    EXPECT_EQ(d.dip_deg, 30.0);
    EXPECT_EQ(d.subfault_length_km, 2.0);
    EXPECT_EQ(d.subfault_width_km, 2.0);
    EXPECT_NEAR(d.top_depth_km.value(), 1.5, 1e-9);
    EXPECT_EQ(d.hypocentre_w, 2);
    EXPECT_EQ(d.hypocentre_l, 2);
    EXPECT_NEAR(d.hypocentre_latitude_deg.value(), 10.0, 1e-9);
    EXPECT_NEAR(d.hypocentre_longitude_deg.value(), 20.0, 1e-9);
    expect_fixture_slips(m);
    // Window 2 of W2 L1 slipped 1 m along 170, 90 degrees from its first.
    EXPECT_NEAR(rate::inspect::window_slip_m(m, 2, 1, 2), 1.0, 1e-15);
    // Rows at 2 and 3 km: the second on the boundary belongs to the layer below.
    const rate::inspect::MomentTerms terms = rate::inspect::moment_terms_of(d);
    EXPECT_DOUBLE_EQ(terms.rigidity_pa[0], 2.25e10);
    EXPECT_DOUBLE_EQ(terms.rigidity_pa[1], 3.43e10);
    EXPECT_DOUBLE_EQ(terms.area_m2, 4e6);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FspVariants,
    ::testing::Values(
        Variant{"database", {}}, Variant{"hypz_and_rake_word", {true, true}},
        Variant{"x_north_hypocentre_from_coordinates", {false, false, true, false, true}},
        Variant{"top_centre_without_htop_or_hypocentre", {false, false, false, true, true, true}},
        Variant{"centre_without_htop", {false, false, false, false, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FspReader, HeaderMomentAndMagnitudeAreKeptBesideTheModel) {
    const ModelRead read = rate::inspect::read_fsp(fsp_fixture({}), "test.fsp");
    ASSERT_TRUE(read.model);
    EXPECT_EQ(read.facts.header_moment_nm, 2.0e17);
    EXPECT_EQ(read.facts.header_mw, 5.5);
    const rate::inspect::MomentSeries s = rate::inspect::moment_series(
        *read.model, rate::inspect::moment_terms_of(read.model->fault), 0.5);
    EXPECT_NEAR(s.total_nm, 1.1404e18, 1e3);
}

TEST(FspReader, ShearModulusFormAndNoBlock) {
    const KinematicModel shear = read_ok(fsp_fixture({.rock = FspVariant::Rock::shear_modulus}));
    ASSERT_TRUE(shear.fault.rigidity_pa);
    EXPECT_TRUE(shear.fault.rigidity_pa->is_uniform());
    EXPECT_DOUBLE_EQ(shear.fault.rigidity_pa->at(2.0).value(), 3e10);
    const KinematicModel none = read_ok(fsp_fixture({.rock = FspVariant::Rock::none}));
    EXPECT_FALSE(none.fault.rigidity_pa);
    expect_fixture_slips(none);
}

// One window, TRUP and RISE: each subfault's slip spread over its rise by the
// header's function, sampled at a tenth of the shortest rise (0.5 s): the
// slip kept, nothing before TRUP or after TRUP + RISE, the function's shape
// in between.
TEST(FspReader, TrupAndRiseAreSampledWithTheNamedFunction) {
    struct Case {
        const char* svf;
        double first_share;  // of W1 L1's slip (1 m over 1 s from 0.5 s) in its first 0.05 s
    };
    // boxcar: 0.05; triangle 2 (0.05)^2 = 0.005; cosine t - sin(2 pi t) / (2 pi) at 0.05.
    const Case cases[] = {
        {"boxcar", 0.05},
        {"triangular", 0.005},
        {"cosine", 0.05 - std::sin(2.0 * std::numbers::pi * 0.05) / (2.0 * std::numbers::pi)},
        {"Asymetriccosine",
         0.05 - std::sin(2.0 * std::numbers::pi * 0.05) / (2.0 * std::numbers::pi)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svf);
        const KinematicModel m =
            read_ok(fsp_fixture({.windows = FspVariant::Windows::rise, .svf = c.svf}));
        EXPECT_EQ(m.fault.sample_interval_s, 0.05);
        EXPECT_EQ(m.start_time_s, 0.0);
        // The last end: W1 L2, 0.3 s + 2 s.
        EXPECT_EQ(m.windows(), 46);
        // W1 L1: from 0.5 s (window 10 ends there) to 1.5 s (window 30).
        EXPECT_EQ(m.slip1(10, 1, 1), 0.0);
        EXPECT_NEAR(m.slip1(11, 1, 1), c.first_share, 1e-12);
        EXPECT_NEAR(m.slip1(30, 1, 1), c.first_share, 1e-12);
        EXPECT_EQ(m.slip1(31, 1, 1), 0.0);
        expect_fixture_slips(m);
    }
}

TEST(FspReader, StaticSlipIsOneWindowWithoutTimes) {
    const KinematicModel m = read_ok(fsp_fixture({.windows = FspVariant::Windows::fixed}));
    EXPECT_EQ(m.windows(), 1);
    EXPECT_FALSE(m.fault.sample_interval_s);
    expect_fixture_slips(m);
    EXPECT_EQ(m.slip2(1, 1, 2), 0.0);  // along its own RAKE
}

// What the reader says of a broken file: where, and what it expected.
struct Broken {
    const char* name;
    const char* find;  // in the good file
    const char* put;
    std::int64_t line;
    std::int64_t column;
    const char* message;
};

const Broken broken[] = {
    {"size_not_a_number", "Dx = 2 km", "Dx = two km", 14, 15,
     "expected a number for Dx, a subfault's length (km), got 'two'"},
    {"several_segments", "Nsg = 1", "Nsg = 3", 15, 25,
     "a file of 3 segments: expected one, rate-inspect holding one fault plane"},
    {"dip_beyond_vertical", "DIP = 30", "DIP = 95", 8, 29,
     "expected DIP in (0, 90] degrees, got 95"},
    {"no_columns_along_strike", "Nx  =  3", "Nx  =  999", 13, 17,
     "expected Nx, the subfaults along strike: the header gives 999, not known"},
    {"subfault_count", "Nsbfs = 6", "Nsbfs = 5", 32, 13, "expected Nsbfs = Nx x Nz = 6, got '5'"},
    {"window_shift_unknown", "SHF = 0.5 s", "SHF = 999 s", 16, 29,
     "expected SHF, the windows' time shift (s): the header gives 999, not known"},
    {"window_count", "Ntw = 2", "Ntw = 3", 15, 16,
     "expected Ntw = 2, the TWn columns' count, got 3"},
    {"layers_not_increasing", "%    3.00   6.00", "%    0.00   6.00", 28, 6,
     "expected the layers' DEPTH to increase, got 0 after 0"},
};

class FspBroken : public ::testing::TestWithParam<Broken> {};

TEST_P(FspBroken, SaysWhereAndWhatWasExpected) {
    const Broken& c = GetParam();
    const ModelRead read =
        rate::inspect::read_fsp(with_replaced(fsp_fixture({}), c.find, c.put), "broken.fsp");
    expect_problem(read, c.line, c.column, c.message);
    EXPECT_FALSE(read.model);
}

INSTANTIATE_TEST_SUITE_P(Cases, FspBroken, ::testing::ValuesIn(broken),
                         [](const auto& info) { return std::string(info.param.name); });

// The data lines, where the file's end and its lines' ends count.
TEST(FspReader, DataLinesThatDoNotFitTheColumns) {
    const std::string good = fsp_fixture({});
    const std::size_t last = good.rfind('\n', good.size() - 2) + 1;  // the last line
    const std::size_t lines = 43;
    struct Case {
        std::string text;
        std::int64_t line;
        std::int64_t column;
        std::string message;
    };
    const std::string last_line = good.substr(last, good.size() - last - 1);
    const std::size_t cut = last_line.rfind("  ");
    const Case cases[] = {
        // A subfault line missing at the end.
        {good.substr(0, last), static_cast<std::int64_t>(lines), 1,
         "expected 6 subfault lines (Nx x Nz = 3 x 2), got 5"},
        // A value that is no number.
        {good.substr(0, last) + last_line.substr(0, cut) + "  x\n",
         static_cast<std::int64_t>(lines), static_cast<std::int64_t>(cut + 3),
         "expected a number for rkTW2, got 'x'"},
        // One value short.
        {good.substr(0, last) + last_line.substr(0, cut) + "\n", static_cast<std::int64_t>(lines),
         static_cast<std::int64_t>(cut + 1), "expected 11 values, one per column, got 10"},
        // One subfault too many.
        {good + last_line + "\n", static_cast<std::int64_t>(lines + 1), 3,
         "expected 6 subfault lines (Nx x Nz), got more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        expect_problem(rate::inspect::read_fsp(c.text, "broken.fsp"), c.line, c.column, c.message);
    }
}

TEST(FspReader, RefusesAFunctionItCannotSample) {
    const ModelRead read = rate::inspect::read_fsp(
        fsp_fixture({.windows = FspVariant::Windows::rise, .svf = "Yoffe"}), "yoffe.fsp");
    expect_problem(read, 17, 10,
                   "expected a slip-velocity function rate-inspect samples (boxcar, triangle, "
                   "cosine), got 'Yoffe'");
}

}  // namespace
