// The bundled example through our own writers and back through the readers:
// rate file -> FSP -> model and rate file -> SRF (each layout) -> model give
// the rate file's final slip, final rake, moment and moment-rate function,
// to the digits the writers keep (every number in full: to rounding).

#include <gtest/gtest.h>

#include <cmath>
#include <rate/byte_sink.hpp>
#include <rate/rate_file_load.hpp>
#include <string>

#include "exports/fsp_export.hpp"
#include "exports/srf_export.hpp"
#include "model/fault_quantities.hpp"
#include "read/fsp_reader.hpp"
#include "read/rate_file_model.hpp"
#include "read/srf_reader.hpp"
#include "support/exchange_fixtures.hpp"

namespace {

using rate::inspect::KinematicModel;

class TextSink final : public rate::ByteSink {
public:
    bool write(std::string_view bytes) noexcept override {
        text.append(bytes);
        return true;
    }
    std::string text;
};

KinematicModel example() {
    rate::Grid grid = rate::Grid::allocate(rate::fixed_shape).value();
    EXPECT_TRUE(rate::load_rate_file(EXAMPLE_INPUT, grid).ok());
    KinematicModel model = rate::inspect::rate_file_model(grid, "rateA.dat");
    model.fault = rate::inspect::load_fault_description(EXAMPLE_FAULT).description.value();
    return model;
}

// The read model against the rate file's, the rock lent where the file
// has none (the writers' velocity models are theirs to test).
void expect_same(const KinematicModel& want, KinematicModel got) {
    if (!got.fault.rigidity_pa) got.fault.rigidity_pa = want.fault.rigidity_pa;
    ASSERT_TRUE(want.shape() == got.shape());
    const rate::inspect::SlipRakeField a = rate::inspect::final_slip_field(want);
    const rate::inspect::SlipRakeField b = rate::inspect::final_slip_field(got);
    for (std::size_t i = 0; i < a.slip.values.size(); ++i) {
        ASSERT_NEAR(b.slip.values[i], a.slip.values[i], 1e-12 * (1.0 + a.slip.values[i])) << i;
        if (a.slip.values[i] > 1e-9) {
            const double turn = std::remainder(b.rake.values[i] - a.rake.values[i], 360.0);
            ASSERT_NEAR(turn, 0.0, 1e-9) << i;
        }
    }
    const double dt = want.fault.sample_interval_s.value();
    const rate::inspect::FaultQuantities fa = rate::inspect::fault_quantities(want);
    const rate::inspect::FaultQuantities fb = rate::inspect::fault_quantities(got);
    EXPECT_NEAR(fb.moments.total_nm, fa.moments.total_nm, 1e-12 * fa.moments.total_nm);
    // The moment rate at every time either has a window, zero elsewhere.
    const auto rate_at = [&](const KinematicModel& m, const rate::inspect::MomentSeries& s,
                             double t) {
        const double n = std::round((t - m.start_time_s) / dt);
        if (n < 1 || n > m.windows()) return 0.0;
        return s.moment_rate_nm_s[static_cast<std::size_t>(n - 1)];
    };
    for (int k = -5; k <= 60; ++k) {
        const double t = k * dt;
        EXPECT_NEAR(rate_at(got, fb.moments, t), rate_at(want, fa.moments, t),
                    1e-12 * fa.moments.total_nm)
            << "at " << t << " s";
    }
    EXPECT_NEAR(*got.fault.hypocentre_latitude_deg, *want.fault.hypocentre_latitude_deg, 1e-9);
    EXPECT_NEAR(*got.fault.hypocentre_longitude_deg, *want.fault.hypocentre_longitude_deg, 1e-9);
    EXPECT_EQ(got.fault.hypocentre_w, want.fault.hypocentre_w);
    EXPECT_EQ(got.fault.hypocentre_l, want.fault.hypocentre_l);
}

TEST(RoundTrip, RateFileThroughFsp) {
    const KinematicModel model = example();
    TextSink fsp;
    ASSERT_TRUE(rate::inspect::write_fsp(model, rate::inspect::fault_quantities(model), fsp).ok());
    const rate::inspect::ModelRead read = rate::inspect::read_fsp(fsp.text, "rateA.fsp");
    ASSERT_FALSE(read.problem) << rate::testing::where_and_why(*read.problem);
    expect_same(model, *read.model);
    EXPECT_NEAR(read.model->fault.top_depth_km.value(), 2.124, 1e-12);
}

TEST(RoundTrip, RateFileThroughEachSrfLayout) {
    const KinematicModel model = example();
    using rate::inspect::SrfLayout;
    using rate::inspect::SrfPlane;
    using rate::inspect::SrfSlip;
    using rate::inspect::SrfVersion;
    const struct {
        const char* name;
        SrfLayout layout;
    } layouts[] = {
        {"two components", {}},
        {"one component", {SrfSlip::one_component, SrfVersion::v2_0, SrfPlane::two_lines, false}},
        {"version 1.0", {SrfSlip::one_component, SrfVersion::v1_0, SrfPlane::two_lines, false}},
        {"plane on one line",
         {SrfSlip::two_components, SrfVersion::v2_0, SrfPlane::one_line, false}},
        {"padded", {SrfSlip::two_components, SrfVersion::v2_0, SrfPlane::two_lines, true}},
        {"no plane", {SrfSlip::two_components, SrfVersion::v2_0, SrfPlane::none, false}},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.name);
        TextSink srf;
        ASSERT_TRUE(
            rate::inspect::write_srf(model, rate::inspect::fault_quantities(model), l.layout, srf)
                .ok());
        const rate::inspect::ModelRead read =
            rate::inspect::read_srf(srf.text, "rateA.srf", rate::fixed_shape);
        ASSERT_FALSE(read.problem) << rate::testing::where_and_why(*read.problem);
        KinematicModel got = *read.model;
        if (l.layout.plane == SrfPlane::none) {
            // The plane from the points: the hypocentre is the first to slip,
            // the sizes from the spacing around it, which the writer's
            // positions, measured from its own hypocentre, keep to a few
            // parts in a million away from that.
            EXPECT_NEAR(*got.fault.subfault_length_km, 2.0, 1e-4);
            EXPECT_NEAR(*got.fault.subfault_width_km, 2.0, 1e-4);
            got.fault = model.fault;
            got.fault.sample_interval_s = read.model->fault.sample_interval_s;
        }
        expect_same(model, got);
    }
}

}  // namespace
