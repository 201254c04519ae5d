#pragma once
// Slip and rake of every subfault for one sample of the two components.
//
//     slip = sqrt(s35*s35 + s125*s125) / 2.0
//     rake = 90.0                                     when s35 == 0 (either sign)
//            atan(s125 / s35) * 180.0 / pi + 35.0      otherwise
//
// Every intermediate is rounded to double in exactly this order (the build
// forbids contraction into fused multiply-add). The plain sum of squares
// overflows to +infinity; the one-argument arctangent keeps the rake within
// [-55, 125], so opposite signs of both components give the same rake.
//
//     s35   s125  ->  slip        rake
//       1     1       0.7071068   80
//      -1     1       0.7071068  -10
//       0    -3       1.5         90
//   1e-300 1e300      +inf       125
//
// The grid keeps a subfault's samples next to each other, so a pass over the
// grid for one window touches a cache line per subfault for one sample. A
// block of windows, one row of the grid at a time, uses each line for them
// all:
//
//     compute_slip_rake(grid, 2, pi, tables)    tables[0..3] <- samples 2 to 5
//
// with the same values, bit for bit, as four passes of one window each.

#include <cstdint>
#include <span>

#include "grid.hpp"

namespace rate {

// pi as atan(1.0) * 4.0: the double nearest pi.
double compute_pi() noexcept;

// The rake of one pair of samples, and its slip.
double slip_of(double s35, double s125) noexcept;
double rake_of(double s35, double s125, double pi) noexcept;

// Fills slip(il, iw) and rake(il, iw) over the whole grid from sample k.
void compute_slip_rake(const Grid& grid, std::int32_t k, double pi, WindowTables& tables) noexcept;

// Windows one pass computes: a row's samples stay in the cache from one
// table to the next, so a larger block saves no instruction and no time;
// it only adds tables, whose pages cost faults where memory comes in small
// pages (48 fewer at 4 KiB than with a block of sixteen).
inline constexpr std::int32_t window_block = 4;

// Fills tables[j] from sample first_k + j, for every j, in one pass over the
// grid. Every table has the grid's shape; first_k + tables.size() - 1 is at
// most the last sample.
void compute_slip_rake(const Grid& grid, std::int32_t first_k, double pi,
                       std::span<WindowTables> tables) noexcept;

}  // namespace rate
