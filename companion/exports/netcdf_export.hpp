#pragma once
// The NetCDF export (classic 64-bit offset format, CF-1.8), for
// xarray.open_dataset:
//
//     dimensions  window (47), w (rows, down dip), l (columns, along strike)
//     window, w, l                     1-based numbers, as in the tables
//     slip, rake, u35, u125            (window, w, l)   m, degree, m, m
//     final_slip, final_rake           (w, l)           m, degree
//   with a fault description also
//     time, moment_rate                (window)         s, N m s-1
//     depth, latitude, longitude       (w, l)           km, degrees_north, degrees_east
//
// every variable with its units and long_name, the file with Conventions =
// "CF-1.8" and, with a fault description, its values as global attributes
// named after its keys (hypocentre.w as hypocentre_w; a table by depth as
// rigidity_to_depth_km and rigidity_pa, arrays of the layers).
//
// The file is made in memory (netCDF's nc_create_mem) and handed to a
// ByteSink in one piece, so that it reaches its output the way every
// other output does (ReplacedFile: a temporary file renamed when complete, or
// standard output), and a failure part-way leaves nothing behind.

#include <rate/byte_sink.hpp>

#include "model/fault_quantities.hpp"
#include "model/kinematic_model.hpp"
#include "model/outcome.hpp"

namespace rate::inspect {

// `fault` is nullptr without a fault description. Failed with the netCDF
// library's reason when it could not make the file (it runs out of memory,
// mostly), refused when the sink did not take the bytes.
Outcome write_netcdf(const KinematicModel& model, const FaultQuantities* fault, ByteSink& sink);

}  // namespace rate::inspect
