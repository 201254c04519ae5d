#pragma once
// The rate file read exactly as the converter reads it, and the tables of
// every time window computed exactly as the converter computes them: the
// companion goes through nothing else, so it cannot disagree with the tables.
// Every quantity of the model that `../shared/formats.md` defines has one
// function here.

#include <cstdint>
#include <rate/grid.hpp>
#include <rate/rate_file_load.hpp>
#include <vector>

namespace rate::inspect {

// The slip and rake tables of windows 1 to 47, in that order.
std::vector<WindowTables> compute_windows(const Grid& grid);

// The direction of a slip of components u35 along rake 35 and u125 along
// rake 125: 35 + atan2(u125, u35) in degrees, brought into (-180, 180].
// Unlike the tables' rake it tells a component pointing backwards:
//
//     u35 u125 -> 80 (the table's 80 too)    -u35 -u125 -> -100 (the table's 80)
double direction_of(double u35, double u125) noexcept;

struct FinalSlip {
    double slip;  // m: the length of (U35, U125)
    double rake;  // deg: direction_of(U35, U125)
};

// The final slip of subfault (il, iw): U35 = sum of u35 = s35(k) / 2 and
// U125 = sum of u125 = s125(k) / 2 over the 47 windows (k = 2 to 48).
FinalSlip final_slip(const Grid& grid, std::int32_t il, std::int32_t iw) noexcept;

// Every subfault's final slip and final rake, in a table shaped like a window's.
// Throws std::bad_alloc when it cannot be held.
WindowTables final_slip_table(const Grid& grid);

}  // namespace rate::inspect
