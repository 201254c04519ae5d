#pragma once
// The block of one time window: the title line, the slip table and the rake
// table, each table a header line and one row line per row W:
//
//      Slip (m) and Rake (Deg) of Time Window 1
//     slip,L 1,L 2,...,L43,L
//     W 1,   0.50000,  12.25000,...,   0.00000,
//     ...
//     rake,L 1,L 2,...,L43,L
//     W 1,  35.00000,  90.00000,...,  80.00000,
//
// Header lines follow the formats ('slip',100(',L',I2)) and
// ('rake',100(',L',I2)), row lines ('W',I2,100(',',F10.5)). A group that
// receives fewer than 100 values is entered once more and writes its
// literal, hence the closing ",L" and ",". More than 100 values continue on a
// new line from the group, as the format's reversion does.

#include <cstdint>

#include "grid.hpp"
#include "output_unit.hpp"

namespace rate {

inline constexpr const char* format_1000 = "('slip',100(',L',I2))";
inline constexpr const char* format_1020 = "('rake',100(',L',I2))";
inline constexpr const char* format_1100 = "('W',I2,100(',',F10.5))";

void write_window(std::int32_t window, const WindowTables& tables, OutputUnit& unit);

}  // namespace rate
