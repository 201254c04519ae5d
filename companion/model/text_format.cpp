/*
 * Formats printf-style into std::string: format and append both hand their argument list to
 * append_v, which tries a small stack buffer first and writes straight into the string when the
 * output is longer.
 */
#include "model/text_format.hpp"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace rate::inspect {

namespace {

void append_v(std::string& out, const char* pattern, std::va_list args) {
    // The first vsnprintf consumes args, so a copy is needed for the second pass.
    std::va_list again;
    va_copy(again, args);
    char small[256];
    const int n = std::vsnprintf(small, sizeof small, pattern, args);
    // An encoding error leaves `out` unchanged.
    if (n < 0) {
        va_end(again);
        return;
    }
    if (static_cast<std::size_t>(n) < sizeof small) {
        out.append(small, static_cast<std::size_t>(n));
    } else {
        const std::size_t start = out.size();
        // One extra byte for the terminating null vsnprintf writes, trimmed off afterwards.
        out.resize(start + static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data() + start, static_cast<std::size_t>(n) + 1, pattern, again);
        out.resize(start + static_cast<std::size_t>(n));
    }
    va_end(again);
}

}  // namespace

double without_negative_zero(double value, int decimals) {
    // Half a unit in the last printed decimal: 5 decimals give a threshold of 5e-6.
    return std::fabs(value) < 0.5 * std::pow(10.0, -decimals) ? 0.0 : value;
}

std::string format(const char* pattern, ...) {
    std::string out;
    std::va_list args;
    va_start(args, pattern);
    append_v(out, pattern, args);
    va_end(args);
    return out;
}

void append(std::string& out, const char* pattern, ...) {
    std::va_list args;
    va_start(args, pattern);
    append_v(out, pattern, args);
    va_end(args);
}

}  // namespace rate::inspect
