/*
 * Gathers the NetCDF writer and reader into one table of function pointers, returned by an
 * unmangled C entry point.
 */
#include "exports/netcdf_module.hpp"

#include "exports/netcdf_export.hpp"
#include "exports/netcdf_reader.hpp"

namespace rate::inspect {

namespace {

constexpr NetcdfModule module{write_netcdf, read_netcdf};

}  // namespace

}  // namespace rate::inspect

const rate::inspect::NetcdfModule* rate_inspect_netcdf() {
    return &rate::inspect::module;
}
