#pragma once
// Which format a model file is in, from its content, never its name:
//
//     NetCDF   the classic or 64-bit offset magic "CDF\1", "CDF\2", "CDF\5",
//              or HDF5's signature (netCDF-4)
//     FSP      the first line that is not blank starts with '%'
//     SRF      the first line is a version (1.0 or 2.0, as numbers), and
//              the first word after it and any '#' lines is PLANE or POINTS
//     rate     anything else: the converter's reader says what it makes of it

#include <optional>
#include <string_view>

#include "read/model_read.hpp"

namespace rate::inspect {

ModelFormat detect_model_format(std::string_view bytes) noexcept;

// "rate", "fsp", "srf", "netcdf".
const char* format_name(ModelFormat format) noexcept;
std::optional<ModelFormat> format_named(std::string_view name) noexcept;

}  // namespace rate::inspect
