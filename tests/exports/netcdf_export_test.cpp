// The NetCDF export of the small model read back through the netCDF library:
// its dimensions, variables, attributes and values, and what becomes of a
// file the writer refuses.

#include "exports/netcdf_export.hpp"

#include <gtest/gtest.h>
#include <netcdf.h>
#include <netcdf_mem.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "exports/netcdf_reader.hpp"
#include "model/quantities.hpp"
#include "support/small_model.hpp"
#include "support/test_support.hpp"

namespace {

using rate::testing::small_model;
using rate::testing::SmallModel;

// The export's bytes, which must arrive in one piece.
std::string netcdf_bytes(const SmallModel& m, const rate::inspect::FaultQuantities* fault) {
    // PieceSink collects what the writer hands it, and calls counts the pieces. Expecting exactly
    // one call means the export arrived whole, and nc_open_mem reads the file from a single
    // buffer.
    rate::testing::PieceSink sink;
    EXPECT_TRUE(rate::inspect::write_netcdf(m.model, fault, sink).ok());
    EXPECT_EQ(sink.calls, 1U);
    return sink.text;
}

// A file in memory, read through the netCDF library; every failure fails the
// test.
class Reader {
public:
    // The bytes are kept in the member so that the buffer given to nc_open_mem stays alive until
    // nc_close runs in the destructor. "export.nc" is only a label for that memory.
    explicit Reader(std::string bytes) : bytes_(std::move(bytes)) {
        EXPECT_EQ(nc_open_mem("export.nc", NC_NOWRITE, bytes_.size(), bytes_.data(), &id_),
                  NC_NOERR);
    }
    // Copying is deleted, so no two Readers can ever close the same id.
    ~Reader() { nc_close(id_); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // The library's status is not checked here; if the call fails, f stays 0.
    [[nodiscard]] int format() const {
        int f = 0;
        nc_inq_format(id_, &f);
        return f;
    }
    // In a classic-format file, dimension ids run from 0 to count - 1, so the loop visits each
    // one. The map sorts by name, so comparisons ignore the order in which dimensions were
    // defined.
    [[nodiscard]] std::map<std::string, std::size_t> dimensions() const {
        int count = 0;
        nc_inq_ndims(id_, &count);
        std::map<std::string, std::size_t> dims;
        for (int d = 0; d < count; ++d) {
            char name[NC_MAX_NAME + 1] = {};
            std::size_t length = 0;
            nc_inq_dim(id_, d, name, &length);
            dims[name] = length;
        }
        return dims;
    }
    // name -> its dimensions' names
    [[nodiscard]] std::map<std::string, std::vector<std::string>> variables() const {
        // An entry is made only inside the inner loop, so a variable with no dimensions would be
        // absent from the map.
        int count = 0;
        nc_inq_nvars(id_, &count);
        std::map<std::string, std::vector<std::string>> vars;
        for (int v = 0; v < count; ++v) {
            char name[NC_MAX_NAME + 1] = {};
            int ndims = 0;
            int dims[NC_MAX_VAR_DIMS] = {};
            // The type and attribute-count outputs are passed as nullptr; only the name, the rank
            // and the dimension ids are wanted.
            nc_inq_var(id_, v, name, nullptr, &ndims, dims, nullptr);
            for (int d = 0; d < ndims; ++d) {
                char dim[NC_MAX_NAME + 1] = {};
                nc_inq_dimname(id_, dims[d], dim);
                vars[name].push_back(dim);
            }
        }
        return vars;
    }
    // A missing variable fails the test and returns -1, which later library calls reject with
    // their own status.
    [[nodiscard]] int var(const std::string& name) const {
        int v = -1;
        EXPECT_EQ(nc_inq_varid(id_, name.c_str(), &v), NC_NOERR) << name;
        return v;
    }
    // An absent attribute gives "(none)", the value the tests compare against. The string is sized
    // from nc_inq_attlen, so it holds exactly the stored characters and no terminator.
    [[nodiscard]] std::string text(int var, const char* name) const {
        std::size_t length = 0;
        if (nc_inq_attlen(id_, var, name, &length) != NC_NOERR) return "(none)";
        std::string value(length, '\0');
        nc_get_att_text(id_, var, name, value.data());
        return value;
    }
    // An absent attribute gives an empty vector, which is how tests show something was not
    // written. nc_get_att_double converts any stored numeric type to double.
    [[nodiscard]] std::vector<double> numbers(int var, const char* name) const {
        std::size_t length = 0;
        if (nc_inq_attlen(id_, var, name, &length) != NC_NOERR) return {};
        std::vector<double> values(length);
        nc_get_att_double(id_, var, name, values.data());
        return values;
    }
    // count is the product of the variable's dimension lengths, such as 47 * 6 for a (window, w,
    // l) cube, because the whole variable is read in one call.
    [[nodiscard]] std::vector<double> values(const std::string& name, std::size_t count) const {
        std::vector<double> v(count);
        EXPECT_EQ(nc_get_var_double(id_, var(name), v.data()), NC_NOERR) << name;
        return v;
    }
    [[nodiscard]] int global_count() const {
        int count = 0;
        nc_inq_natts(id_, &count);
        return count;
    }

private:
    std::string bytes_;
    int id_ = -1;
};

// NaN never equals itself, so two NaNs are counted as the same here. Infinities of the same sign
// already compare equal with ==.
bool same(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

TEST(NetcdfExport, HoldsTheVariablesOfTheDescriptionWithUnits) {
    const SmallModel m = small_model();
    const Reader nc(netcdf_bytes(m, &m.fault));
    // The 64-bit-offset format is a classic layout, which the end-of-file test further down relies
    // on.
    EXPECT_EQ(nc.format(), NC_FORMAT_64BIT_OFFSET);
    EXPECT_EQ(nc.dimensions(),
              (std::map<std::string, std::size_t>{{"window", 47}, {"w", 2}, {"l", 3}}));
    using Dims = std::vector<std::string>;
    // Per-window variables have window outermost and l fastest. Final and position variables have
    // only w and l.
    const Dims cube{"window", "w", "l"};
    const Dims plane{"w", "l"};
    EXPECT_EQ(nc.variables(), (std::map<std::string, Dims>{{"window", {"window"}},
                                                           {"w", {"w"}},
                                                           {"l", {"l"}},
                                                           {"slip", cube},
                                                           {"rake", cube},
                                                           {"u35", cube},
                                                           {"u125", cube},
                                                           {"final_slip", plane},
                                                           {"final_rake", plane},
                                                           {"time", {"window"}},
                                                           {"moment_rate", {"window"}},
                                                           {"depth", plane},
                                                           {"latitude", plane},
                                                           {"longitude", plane}}));
    const std::map<std::string, std::string> units{{"slip", "m"},
                                                   {"rake", "degree"},
                                                   {"u35", "m"},
                                                   {"u125", "m"},
                                                   {"final_slip", "m"},
                                                   {"final_rake", "degree"},
                                                   {"time", "s"},
                                                   {"moment_rate", "N m s-1"},
                                                   {"depth", "km"},
                                                   {"latitude", "degrees_north"},
                                                   {"longitude", "degrees_east"}};
    // Every variable that has units must also carry a long_name, whatever its text.
    for (const auto& [name, unit] : units) {
        EXPECT_EQ(nc.text(nc.var(name), "units"), unit) << name;
        EXPECT_NE(nc.text(nc.var(name), "long_name"), "(none)") << name;
    }
    EXPECT_EQ(nc.text(nc.var("latitude"), "standard_name"), "latitude");
    EXPECT_EQ(nc.text(nc.var("depth"), "positive"), "down");
    EXPECT_EQ(nc.text(NC_GLOBAL, "Conventions"), "CF-1.8");
    // The description's values, under its keys.
    const std::map<std::string, std::vector<double>> globals{
        {"rows", {2}},
        {"columns", {3}},
        {"strike_deg", {90}},
        {"dip_deg", {30}},
        {"subfault_length_km", {1}},
        {"subfault_width_km", {2}},
        {"top_depth_km", {1}},
        {"sample_interval_s", {0.5}},
        {"rigidity_to_depth_km", {2, 10}},
        {"rigidity_pa", {2e10, 3e10}},
        {"vs_km_s", {3.2}},
        {"hypocentre_w", {1}},
        {"hypocentre_l", {2}},
        {"hypocentre_latitude_deg", {10}},
        {"hypocentre_longitude_deg", {20}},
    };
    // The values are read back as doubles and compared exactly. rigidity_pa holds one value per
    // layer, paired with the depths in rigidity_to_depth_km.
    for (const auto& [name, values] : globals)
        EXPECT_EQ(nc.numbers(NC_GLOBAL, name.c_str()), values) << name;
    // The small model's description gives neither, so these attributes are left out rather than
    // written empty.
    EXPECT_EQ(nc.numbers(NC_GLOBAL, "vs_to_depth_km"), std::vector<double>{});
    EXPECT_EQ(nc.numbers(NC_GLOBAL, "density_g_cm3"), std::vector<double>{});
}

TEST(NetcdfExport, HoldsTheModelsValuesInTheTablesNumbering) {
    const SmallModel m = small_model();
    const Reader nc(netcdf_bytes(m, &m.fault));
    // Windows are numbered from 1, so the last of the 47 holds 47.
    EXPECT_EQ(nc.values("window", 47)[46], 47.0);
    EXPECT_EQ(nc.values("w", 2), (std::vector<double>{1, 2}));
    EXPECT_EQ(nc.values("l", 3), (std::vector<double>{1, 2, 3}));
    const auto slip = nc.values("slip", 47 * 6);
    const auto rake = nc.values("rake", 47 * 6);
    const auto u35 = nc.values("u35", 47 * 6);
    const auto u125 = nc.values("u125", 47 * 6);
    const auto final_slip = nc.values("final_slip", 6);
    const auto final_rake = nc.values("final_rake", 6);
    const auto depth = nc.values("depth", 6);
    const auto latitude = nc.values("latitude", 6);
    const auto longitude = nc.values("longitude", 6);
    const auto time = nc.values("time", 47);
    const auto moment_rate = nc.values("moment_rate", 47);
    // The directions are built with the fault's moment terms and supply both the per-window rakes
    // and the final rakes compared below.
    const rate::inspect::SlipDirections directions(m.model, &m.fault.moment_terms);
    // (window, w, l) with l fastest.
    for (std::int32_t n = 1; n <= 47; ++n) {
        // The tables are indexed from 0 while windows count from 1.
        const auto& t = m.tables[static_cast<std::size_t>(n - 1)];
        for (std::int32_t iw = 1; iw <= 2; ++iw) {
            for (std::int32_t il = 1; il <= 3; ++il) {
                // This is the flat index with l fastest. For example, n = 2, iw = 1, il = 3 gives
                // ((1 * 2 + 0) * 3 + 2) = 8.
                const auto i = static_cast<std::size_t>(((n - 1) * 2 + iw - 1) * 3 + il - 1);
                // The component u1 is compared with u35 and u2 with u125.
                const auto u = rate::inspect::component_slip(m.model, n, il, iw);
                SCOPED_TRACE("window " + std::to_string(n) + " W" + std::to_string(iw) + " L" +
                             std::to_string(il));
                EXPECT_TRUE(same(slip[i], t.slip(il, iw)));
                EXPECT_TRUE(same(rake[i], directions.window_rake_deg(n, il, iw)));
                EXPECT_TRUE(same(u35[i], u.u1_m));
                EXPECT_TRUE(same(u125[i], u.u2_m));
            }
        }
        // time is the end of window n: 0.5 s for window 1 and 23.5 s for window 47.
        EXPECT_EQ(time[static_cast<std::size_t>(n - 1)], n * 0.5);
        EXPECT_TRUE(same(moment_rate[static_cast<std::size_t>(n - 1)],
                         m.fault.moments.moment_rate_nm_s[static_cast<std::size_t>(n - 1)]));
    }
    for (std::int32_t iw = 1; iw <= 2; ++iw) {
        for (std::int32_t il = 1; il <= 3; ++il) {
            // This is the plane index, again with l fastest; for example, W2 L1 is 3.
            const auto i = static_cast<std::size_t>((iw - 1) * 3 + il - 1);
            const auto f = rate::inspect::final_slip(m.model, il, iw);
            const auto& p = m.fault.position(il, iw);
            EXPECT_TRUE(same(final_slip[i], f.slip_m)) << i;
            EXPECT_TRUE(same(final_rake[i], directions.final_rake_deg(il, iw))) << i;
            EXPECT_EQ(depth[i], p.depth_km) << i;
            EXPECT_EQ(latitude[i], p.latitude_deg) << i;
            EXPECT_EQ(longitude[i], p.longitude_deg) << i;
        }
    }
    // Window 2: only W2 L3 slips, 0.1 m at 3e10 Pa over 2e6 m2, in 0.5 s.
    EXPECT_DOUBLE_EQ(moment_rate[1], 1.2e16);
}

// What CF readers take without reading the values: each variable's range
// (GMT), and the auxiliary coordinates that locate it (xarray). The finite
// model's final slips run from 0 (W2 L1) to 3 m (W1 L2); its windows end
// at 0.5 to 23.5 s; window 1 releases 3.5e17 N m in 0.5 s, windows 3 to 47
// nothing.
TEST(NetcdfExport, RangesAndCoordinatesForCfReaders) {
    // The finite model is used so that every range is bounded.
    const SmallModel m = rate::testing::finite_small_model();
    const Reader nc(netcdf_bytes(m, &m.fault));
    // actual_range holds the smallest and the largest value, in that order.
    EXPECT_EQ(nc.numbers(nc.var("final_slip"), "actual_range"), (std::vector<double>{0.0, 3.0}));
    EXPECT_EQ(nc.numbers(nc.var("time"), "actual_range"), (std::vector<double>{0.5, 23.5}));
    const auto rate = nc.numbers(nc.var("moment_rate"), "actual_range");
    ASSERT_EQ(rate.size(), 2U);
    EXPECT_EQ(rate[0], 0.0);
    // 3.5e17 N m over 0.5 s is 7e17; windows 3 to 47 release nothing, so the minimum is 0.
    EXPECT_DOUBLE_EQ(rate[1], 7e17);
    // u35 slips 1 m back at W2 L2, 3 m forward there later.
    EXPECT_EQ(nc.numbers(nc.var("u35"), "actual_range"), (std::vector<double>{-1.0, 3.0}));
    // Per-window variables are located by time and the position grids, final ones by position
    // only, and moment_rate by time alone.
    for (const char* name : {"slip", "rake", "u35", "u125"})
        EXPECT_EQ(nc.text(nc.var(name), "coordinates"), "time latitude longitude depth") << name;
    for (const char* name : {"final_slip", "final_rake"})
        EXPECT_EQ(nc.text(nc.var(name), "coordinates"), "latitude longitude depth") << name;
    EXPECT_EQ(nc.text(nc.var("moment_rate"), "coordinates"), "time");
    EXPECT_EQ(nc.text(nc.var("time"), "standard_name"), "time");
}

// NaN is no value to range over; an infinity is.
TEST(NetcdfExport, RangesLeaveNotANumberOut) {
    const SmallModel m = small_model();
    // Passing nullptr for the fault quantities writes the model without any description.
    const Reader nc(netcdf_bytes(m, nullptr));
    // u125 holds no infinity; u35's range keeps the infinity as its maximum while its NaN is left
    // out.
    EXPECT_EQ(nc.numbers(nc.var("u125"), "actual_range"), (std::vector<double>{0.0, 3.0}));
    EXPECT_EQ(nc.numbers(nc.var("u35"), "actual_range"),
              (std::vector<double>{0.0, std::numeric_limits<double>::infinity()}));
    // Without a description nothing locates the windows.
    EXPECT_EQ(nc.text(nc.var("slip"), "coordinates"), "(none)");
}

TEST(NetcdfExport, WithoutADescriptionHoldsTheTablesOnly) {
    const SmallModel m = small_model();
    const Reader nc(netcdf_bytes(m, nullptr));
    const auto vars = nc.variables();
    // These variables are all built from the description, so they are missing without it.
    // final_rake remains because the model alone yields it.
    for (const char* name : {"time", "moment_rate", "depth", "latitude", "longitude"})
        EXPECT_EQ(vars.count(name), 0U) << name;
    EXPECT_EQ(vars.count("final_rake"), 1U);
    EXPECT_EQ(nc.numbers(NC_GLOBAL, "strike_deg"), std::vector<double>{});
    EXPECT_EQ(nc.text(NC_GLOBAL, "Conventions"), "CF-1.8");
}

// The file ends where its last variable does: the classic format lays the
// variables out in the order they were defined, longitude last, each value
// a big-endian double. Nothing pads it.
TEST(NetcdfExport, EndsWithItsLastValue) {
    const SmallModel m = small_model();
    const std::string bytes = netcdf_bytes(m, &m.fault);
    // The last eight bytes are assembled most significant first, matching the file's big-endian
    // doubles, then reinterpreted with bit_cast.
    ASSERT_GE(bytes.size(), 8U);
    std::uint64_t bits = 0;
    for (std::size_t i = bytes.size() - 8; i < bytes.size(); ++i)
        bits = bits << 8 | static_cast<unsigned char>(bytes[i]);
    // L3 W2 is the last of the six plane cells in l-fastest order, so its longitude is the file's
    // final value.
    EXPECT_EQ(std::bit_cast<double>(bits), m.fault.position(3, 2).longitude_deg);
}

TEST(NetcdfExport, SaysSoWhenTheWriterRefusesTheFile) {
    const SmallModel m = small_model();
    // The count given to this sink makes it refuse the file; the write must report failure after
    // the one piece it was handed.
    rate::testing::PieceSink refusing(1);
    EXPECT_FALSE(rate::inspect::write_netcdf(m.model, &m.fault, refusing).ok());
    EXPECT_EQ(refusing.calls, 1U);
}

}  // namespace

namespace {

// Read back by the module's reader: the same model, component for
// component, its description from the attributes and its start from the
// first window's time; a model whose components follow rakes of their own
// comes back along 35 and 125 with the same slip vectors.
TEST(NetcdfReadBack, GivesTheModelThatWasWritten) {
    // The start time shifts every window's time. rake1(2, 1) gives L2 W1 a rake of its own. The
    // fault quantities are recomputed after these edits so that the description written matches
    // the model.
    SmallModel m = rate::testing::finite_small_model();
    m.model.start_time_s = 2.0;
    m.model.rake1(2, 1) = 100.0;
    m.fault = rate::inspect::fault_quantities(m.model);
    // A ModelRead carries either a problem or a model; the problem's message is printed if the
    // read fails.
    const rate::inspect::ModelRead read =
        rate::inspect::read_netcdf(netcdf_bytes(m, &m.fault), "small.nc");
    ASSERT_FALSE(read.problem) << read.problem->message;
    const rate::inspect::KinematicModel& got = *read.model;
    ASSERT_TRUE(got.shape() == m.model.shape());
    ASSERT_EQ(got.windows(), m.model.windows());
    EXPECT_EQ(got.start_time_s, 2.0);
    for (std::int32_t n = 1; n <= got.windows(); ++n) {
        for (std::int32_t iw = 1; iw <= 2; ++iw) {
            for (std::int32_t il = 1; il <= 3; ++il) {
                // The file stores components along 35 and 125, so the expected slips are the
                // original components turned to 35. That is why every rake1 reads back as 35.
                const rate::inspect::ComponentSlip want = rate::inspect::turned_to(
                    m.model, il, iw, rate::inspect::component_slip(m.model, n, il, iw), 35.0);
                EXPECT_EQ(got.slip1(n, il, iw), want.u1_m);
                EXPECT_EQ(got.slip2(n, il, iw), want.u2_m);
                EXPECT_EQ(got.rake1(il, iw), 35.0);
            }
        }
    }
    // Turning the components keeps the final rake, up to rounding within 1e-12.
    EXPECT_NEAR(rate::inspect::final_slip(got, 2, 1).rake_deg,
                rate::inspect::final_slip(m.model, 2, 1).rake_deg, 1e-12);
    const rate::inspect::FaultDescription& d = got.fault;
    EXPECT_EQ(d.strike_deg, 90.0);
    EXPECT_EQ(d.dip_deg, 30.0);
    EXPECT_EQ(d.sample_interval_s, 0.5);
    EXPECT_EQ(d.hypocentre_w, 1);
    EXPECT_EQ(d.hypocentre_l, 2);
    EXPECT_EQ(d.rigidity_pa, m.model.fault.rigidity_pa);
    EXPECT_EQ(d.vs_km_s, m.model.fault.vs_km_s);
}

TEST(NetcdfReadBack, RefusesWhatIsNotOurs) {
    // The library's reason follows; it varies with the damage.
    EXPECT_TRUE(rate::inspect::read_netcdf("CDF\x01 not really", "x.nc")
                    .problem->message.starts_with("not a NetCDF file netCDF can open: "));
    SmallModel m = rate::testing::finite_small_model();
    std::string bytes = netcdf_bytes(m, nullptr);
    // The variable's name, as the header holds it (its length first), as another.
    const std::size_t at = bytes.find(std::string("\0\0\0\x03u35", 7));
    ASSERT_NE(at, std::string::npos);
    // at + 4 is the 'u', so the variable becomes "x35" and u35 goes missing.
    bytes[at + 4] = 'x';
    const rate::inspect::ModelRead read = rate::inspect::read_netcdf(bytes, "x.nc");
    ASSERT_TRUE(read.problem);
    // The reader names the variable it expected and that variable's dimensions.
    EXPECT_EQ(read.problem->message,
              "expected a variable 'u35' (window, w, l), as rate-inspect export writes");
}

}  // namespace
