#pragma once
// The fixed-width fields of the tables and the title line of a window. Each is
// a pure function from a value to characters.
//
// I2: the integer right-aligned in 2 characters, "**" when it does not fit.
//
//     7 -> " 7"    43 -> "43"    -3 -> "-3"    100 -> "**"
//
// F10.5: the double rounded to 5 decimals (the exact decimal value, ties to
// even, as a correctly rounded "%.5f"), right-aligned in 10 characters, with
// a 0 before the point below 1 and a minus sign only when a digit other than
// 0 is shown; 10 asterisks when it does not fit.
//
//     0.5       -> "   0.50000"    -0.000001 -> "   0.00000"    -0.0  -> "   0.00000"
//     -54.321   -> " -54.32100"    9999.99999 -> "9999.99999"   10000 -> "**********"
//     -999.99999 -> "-999.99999"   -1000      -> "**********"
//     +inf -> "       inf"   -inf -> "      -inf"   NaN (either sign) -> "       nan"
//
// Title line: " Slip (m) and Rake (Deg) of Time Window 7", the window number
// with the fewest digits.

#include <cstddef>
#include <cstdint>

namespace rate {

inline constexpr std::size_t i2_width = 2;
inline constexpr std::size_t f10_5_width = 10;
inline constexpr std::size_t title_line_capacity = 64;

void write_i2(char* out, std::int64_t value) noexcept;
void write_f10_5(char* out, double value) noexcept;
// `count` F10.5 fields, each after a comma, from values[0] on; returns the
// end of the last.
char* write_f10_5_list(char* out, const double* values, std::size_t count) noexcept;
// Returns the line's length; `out` holds title_line_capacity characters.
std::size_t write_title_line(char* out, std::int32_t window) noexcept;

}  // namespace rate
