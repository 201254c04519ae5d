#pragma once
// A NetCDF file of netcdf_export.hpp's layout read back into a model: the
// components u35 and u125 of each window (component 1 along 35 degrees
// everywhere), the description's values from the global attributes where
// the export had one (the rigidity by depth from its layers' bottoms), and
// the start from the first window's time. Files of other layouts are refused,
// naming what is missing.

#include <string>
#include <string_view>

#include "read/model_read.hpp"

namespace rate::inspect {

ModelRead read_netcdf(std::string_view bytes, std::string name);

}  // namespace rate::inspect
