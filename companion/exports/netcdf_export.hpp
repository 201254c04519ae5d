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
// every variable of doubles with its actual_range (min and max, NaN
// aside: GMT takes a variable's range from it), the windowed and the (w, l)
// variables with a CF `coordinates` attribute naming time, latitude,
// longitude and depth, which xarray then attaches to them as coordinates;
// every variable with its units and long_name, the file with Conventions =
// "CF-1.8" and, with a fault description, its values as global attributes
// named after its keys (hypocentre.w as hypocentre_w; a table by depth as
// rigidity_to_depth_km and rigidity_pa, arrays of the layers).
//
// time is in s from the model's origin, with standard_name time but not
// "s since" a date: the model has none. cdo sees the (w, l) grid of
// latitude and longitude but no time axis: it takes the time dimension's
// own coordinate variable, here the window numbers that ds.sel(window=n)
// needs, as its time, so no layout serves both.
//
// The netCDF library writes by name only: the file is made as a scratch file
// (where temporary files go, removed after and on a signal) and handed to a
// ByteSink in pieces, so that it reaches its output the way every other
// output does (ReplacedFile: a temporary file renamed when complete, or
// standard output), and a failure part-way leaves nothing behind. The
// library's in-memory files cost it several times the time.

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
