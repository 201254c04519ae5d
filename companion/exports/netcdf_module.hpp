#pragma once
// NetCDF as a module of its own (rate-inspect-netcdf.so): the netCDF
// library and what it brings (HDF5, curl, TLS, LDAP: some forty shared
// libraries) load only when a NetCDF file is written or read.

#include <rate/byte_sink.hpp>
#include <string>
#include <string_view>

#include "model/fault_quantities.hpp"
#include "model/kinematic_model.hpp"
#include "model/outcome.hpp"
#include "read/model_read.hpp"

namespace rate::inspect {

struct NetcdfModule {
    // netcdf_export.hpp's write_netcdf.
    Outcome (*write)(const KinematicModel& model, const FaultQuantities* fault, ByteSink& sink);
    // netcdf_reader.hpp's read_netcdf.
    ModelRead (*read)(std::string_view bytes, std::string name);
};

inline constexpr const char* netcdf_module_file = "rate-inspect-netcdf.so";
inline constexpr const char* netcdf_module_entry = "rate_inspect_netcdf";

}  // namespace rate::inspect

extern "C" const rate::inspect::NetcdfModule* rate_inspect_netcdf();
