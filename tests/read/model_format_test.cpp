// Which reader a file goes to, from its content alone.

#include "read/model_format.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/exchange_fixtures.hpp"

namespace {

using rate::inspect::detect_model_format;
using rate::inspect::ModelFormat;

TEST(ModelFormat, FromTheContent) {
    const struct {
        const char* name;
        std::string bytes;
        ModelFormat format;
    } cases[] = {
        {"fsp", rate::testing::fsp_fixture({}), ModelFormat::fsp},
        {"fsp after blank lines", "\n  \r\n% header\n", ModelFormat::fsp},
        {"srf", rate::testing::srf_fixture({}), ModelFormat::srf},
        {"srf 1.0 without plane", "1.0\nPOINTS 0\n", ModelFormat::srf},
        {"srf with comments first", "2.0\n# a\n# b\nPOINTS 0\n", ModelFormat::srf},
        {"netcdf classic", std::string("CDF\x01\0\0\0\0", 8), ModelFormat::netcdf},
        {"netcdf 64-bit offset", std::string("CDF\x02\0\0\0\0", 8), ModelFormat::netcdf},
        {"netcdf-4", std::string("\x89HDF\r\n\x1a\n", 8), ModelFormat::netcdf},
        // A rate file is whatever is neither: its five-value records.
        {"rate", " 1 2 3 4 5\n 0 0 0 0 0\n", ModelFormat::rate},
        // 2.0 alone on the first line of a rate file is still a rate file.
        {"rate starting with a lone number", "2.0\n 1 2 3 4\n", ModelFormat::rate},
        {"empty", "", ModelFormat::rate},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detect_model_format(c.bytes), c.format) << c.name;
}

TEST(ModelFormat, NamesRoundTrip) {
    for (ModelFormat f :
         {ModelFormat::rate, ModelFormat::fsp, ModelFormat::srf, ModelFormat::netcdf})
        EXPECT_EQ(rate::inspect::format_named(rate::inspect::format_name(f)), f);
    EXPECT_FALSE(rate::inspect::format_named("hdf5"));
}

}  // namespace
