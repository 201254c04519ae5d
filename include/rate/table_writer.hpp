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
#include "line_sink.hpp"

namespace rate {

// The three formats, as a report names them (their labels: 1000, 1020, 1100).
inline constexpr const char* slip_header_format = "('slip',100(',L',I2))";
inline constexpr const char* rake_header_format = "('rake',100(',L',I2))";
inline constexpr const char* row_format = "('W',I2,100(',',F10.5))";

// Hands the window's 47 lines (for a 22 x 43 grid) to `sink`, one at a time.
// False when the sink refused a line; the lines before it were handed over.
[[nodiscard]] bool write_window(std::int32_t window, const WindowTables& tables,
                                LineSink& sink) noexcept;

}  // namespace rate
