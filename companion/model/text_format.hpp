#pragma once
// printf-style formatting into strings: the reports are small, and printf's
// fixed-point conversion is the one the converter's tables are written with.

#include <string>

namespace rate::inspect {

[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...);
[[gnu::format(printf, 2, 3)]] void append(std::string& out, const char* pattern, ...);

// `value`, or +0 where it rounds to zero at `decimals` decimals: a rake a
// hair below zero prints as 0.00000, not -0.00000.
double without_negative_zero(double value, int decimals);

}  // namespace rate::inspect
