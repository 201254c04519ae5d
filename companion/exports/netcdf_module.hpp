#pragma once
// NetCDF as a module of its own (rate-inspect-netcdf.so): the netCDF
// library and what it brings (HDF5, curl, TLS, LDAP: some forty shared
// libraries) load only when a NetCDF file is written.

#include <rate/byte_sink.hpp>

#include "model/fault_quantities.hpp"
#include "model/kinematic_model.hpp"
#include "model/outcome.hpp"

namespace rate::inspect {

struct NetcdfModule {
    // netcdf_export.hpp's write_netcdf.
    Outcome (*write)(const KinematicModel& model, const FaultQuantities* fault, ByteSink& sink);
};

inline constexpr const char* netcdf_module_file = "rate-inspect-netcdf.so";
inline constexpr const char* netcdf_module_entry = "rate_inspect_netcdf";

}  // namespace rate::inspect

extern "C" const rate::inspect::NetcdfModule* rate_inspect_netcdf();
