#pragma once
// The tidy CSV export: a header line, then one row per window and subfault,
// windows outer, then rows W, then columns L, for pandas.read_csv:
//
//     window,w,l,slip_m,rake_deg,u35_m,u125_m
//     1,1,1,0.5,35.0,0.5,0.0
//
// and with a fault description seven more columns:
//
//     ...,time_s,along_strike_km,down_dip_km,depth_km,latitude_deg,longitude_deg,moment_nm
//
// slip and rake are the tables' values; u35 and u125 the components they
// come from; moment_nm the subfault's mu(depth) * area * slip. Every number
// is the shortest text that reads back as the same double (std::to_chars),
// with ".0" after a whole number so that a column never reads as integers:
// 0.1 -> "0.1", 35 -> "35.0", 3e10 -> "30000000000.0", 1e-300 -> "1e-300",
// -0.0 -> "-0.0", infinities "inf" and "-inf", NaN "nan" or "-nan", all of
// which pandas reads (exactly with float_precision="round_trip"). Lines end
// in LF.

#include <rate/byte_sink.hpp>

#include "model/fault_quantities.hpp"
#include "model/kinematic_model.hpp"
#include "model/outcome.hpp"

namespace rate::inspect {

// `fault` is nullptr without a fault description.
Outcome write_tidy_csv(const KinematicModel& model, const FaultQuantities* fault, ByteSink& sink);

}  // namespace rate::inspect
