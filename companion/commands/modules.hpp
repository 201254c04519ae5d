#pragma once
// The modules a command loads when it needs them (drawing, maps, NetCDF), once a
// process; nothing after saying why not on standard error.

#include "exports/netcdf_module.hpp"
#include "figures/figures_module.hpp"
#include "figures/map_module.hpp"

namespace rate::inspect {

const FiguresModule* figures_module();
const MapModule* map_module();
const NetcdfModule* netcdf_module();

}  // namespace rate::inspect
