// The tidy CSV export of the small model: the text of each kind of number,
// every field read back by strtod, the fault's columns, and a writer that
// gives up.

#include "exports/tidy_csv.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/quantities.hpp"
#include "support/small_model.hpp"
#include "support/test_support.hpp"

namespace {

using rate::testing::lines_of;
using rate::testing::small_model;
using rate::testing::SmallModel;

std::string export_text(const SmallModel& m, const rate::inspect::FaultQuantities* fault) {
    rate::testing::PieceSink sink;
    EXPECT_TRUE(rate::inspect::write_tidy_csv(m.model, fault, sink).ok());
    return sink.text;
}

std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
    return fields;
}

// Same double, NaN matching NaN.
bool same(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

TEST(TidyCsv, WritesEachKindOfNumberAsItsShortestText) {
    const SmallModel m = small_model();
    const auto lines = lines_of(export_text(m, nullptr));
    ASSERT_EQ(lines.size(), 1U + 47U * 6U);
    EXPECT_EQ(lines[0], "window,w,l,slip_m,rake_deg,u35_m,u125_m");
    // The expected texts are Python's repr of the same doubles, another
    // shortest round-trip writer; whole numbers keep a ".0" so that pandas
    // reads every column as floating point. The rake is where the slip
    // points: W1 L2's slip along 125 (the tables would say 90).
    const std::vector<std::string> window1{
        "1,1,1,1.0,35.0,1.0,0.0",
        "1,1,2,3.0,125.0,-0.0,3.0",
        "1,1,3,2.5,88.13010235415598,1.5,2.0",
        "1,2,1,0.0,35.0,5e-301,0.0",
        "1,2,2,inf,35.0,inf,0.0",
        "1,2,3,nan,nan,nan,0.5",
    };
    for (std::size_t i = 0; i < window1.size(); ++i)
        EXPECT_EQ(lines[1 + i], window1[i]);
    EXPECT_EQ(lines[1 + 6 + 5], "2,2,3,0.1,35.0,0.1,0.0");
    // A window without slip takes the subfault's final rake: W2 L3's is not
    // a number, since its window 1 is not.
    EXPECT_EQ(lines.back(), "47,2,3,0.0,nan,0.0,0.0");
    EXPECT_EQ(lines[1 + 46 * 6 + 1], "47,1,2,0.0,125.0,0.0,0.0");
}

TEST(TidyCsv, EveryFieldReadsBackAsTheModelsValue) {
    const SmallModel m = small_model();
    const auto lines = lines_of(export_text(m, &m.fault));
    const auto& terms = m.fault.moment_terms;
    const rate::inspect::SlipDirections directions(m.model, &terms);
    std::size_t row = 1;
    for (std::int32_t n = 1; n <= 47; ++n) {
        const auto& t = m.tables[static_cast<std::size_t>(n - 1)];
        for (std::int32_t iw = 1; iw <= 2; ++iw) {
            for (std::int32_t il = 1; il <= 3; ++il, ++row) {
                const auto f = fields_of(lines.at(row));
                ASSERT_EQ(f.size(), 14U) << lines[row];
                EXPECT_EQ(f[0] + "," + f[1] + "," + f[2],
                          std::to_string(n) + "," + std::to_string(iw) + "," + std::to_string(il));
                const auto u = rate::inspect::component_slip(m.model, n, il, iw);
                const auto& p = m.fault.position(il, iw);
                const double mu = terms.rigidity_pa[static_cast<std::size_t>(iw - 1)];
                const double expected[] = {t.slip(il, iw),
                                           directions.window_rake_deg(n, il, iw),
                                           u.u1_m,
                                           u.u2_m,
                                           n * 0.5,
                                           p.along_strike_km,
                                           p.down_dip_km,
                                           p.depth_km,
                                           p.latitude_deg,
                                           p.longitude_deg,
                                           mu * terms.area_m2 * t.slip(il, iw)};
                for (std::size_t i = 0; i < std::size(expected); ++i) {
                    const double read = std::strtod(f[3 + i].c_str(), nullptr);
                    EXPECT_TRUE(same(read, expected[i]))
                        << "window " << n << " W" << iw << " L" << il << " field " << 4 + i << ": "
                        << f[3 + i];
                }
            }
        }
    }
}

TEST(TidyCsv, FaultColumnsFollowInTheirOrder) {
    const SmallModel m = small_model();
    const auto lines = lines_of(export_text(m, &m.fault));
    EXPECT_EQ(lines[0],
              "window,w,l,slip_m,rake_deg,u35_m,u125_m,time_s,along_strike_km,down_dip_km,"
              "depth_km,latitude_deg,longitude_deg,moment_nm");
    // Window 2, W2 L3: 0.5 s per window, one column along strike and one row
    // (2 km) down dip from the hypocentre W1 L2, 3e10 Pa * 2e6 m2 * 0.1 m.
    const auto f = fields_of(lines[1 + 6 + 5]);
    EXPECT_EQ(f[7], "1.0");
    EXPECT_EQ(f[8], "1.0");
    EXPECT_EQ(f[9], "2.0");
    EXPECT_EQ(f[13], "6e+15");
    // The strike points east and the fault dips south: W2 lies south of W1.
    EXPECT_LT(std::strtod(f[11].c_str(), nullptr), 10.0);
    EXPECT_GT(std::strtod(f[12].c_str(), nullptr), 20.0);
}

TEST(TidyCsv, StopsWhereTheWriterGivesUp) {
    // The example's grid, zero everywhere: about 850 kB, several pieces.
    const rate::inspect::KinematicModel model(rate::fixed_shape, 47, 35.0);
    rate::testing::PieceSink whole;
    ASSERT_TRUE(rate::inspect::write_tidy_csv(model, nullptr, whole).ok());
    ASSERT_GT(whole.calls, 3U);
    EXPECT_EQ(lines_of(whole.text).size(), 1U + 47U * 946U);

    rate::testing::PieceSink refusing(3);
    EXPECT_FALSE(rate::inspect::write_tidy_csv(model, nullptr, refusing).ok());
    EXPECT_EQ(refusing.calls, 3U);
    EXPECT_TRUE(whole.text.starts_with(refusing.text));
}

}  // namespace
