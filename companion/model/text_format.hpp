#pragma once
// printf-style formatting into strings: the reports are small, and printf's
// fixed-point conversion is the one the converter's tables are written with.

#include <string>

namespace rate::inspect {

[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...);
[[gnu::format(printf, 2, 3)]] void append(std::string& out, const char* pattern, ...);

}  // namespace rate::inspect
