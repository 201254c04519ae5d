#include "figures/axis_ticks.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rate::inspect {

namespace {

constexpr double mantissas[] = {1.0, 2.0, 5.0};

}  // namespace

double nice_step_at_least(double minimum) noexcept {
    if (!(minimum > 0.0) || !std::isfinite(minimum)) return 1.0;
    // One power lower than the estimate covers log10's rounding at exact powers.
    double power = std::pow(10.0, std::floor(std::log10(minimum)) - 1.0);
    for (int tries = 0; tries < 4; ++tries) {
        for (double m : mantissas) {
            if (m * power >= minimum) return m * power;
        }
        power *= 10.0;
    }
    return minimum;
}

double nice_value_at_most(double value) noexcept {
    if (!(value > 0.0) || !std::isfinite(value)) return 1.0;
    double power = std::pow(10.0, std::floor(std::log10(value)) + 1.0);
    for (int tries = 0; tries < 4; ++tries) {
        for (int i = 2; i >= 0; --i) {
            if (mantissas[i] * power <= value) return mantissas[i] * power;
        }
        power /= 10.0;
    }
    return value;
}

std::vector<double> ticks_within(double lo, double hi, double step) {
    std::vector<double> ticks;
    if (!(step > 0.0) || !std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(step))
        return ticks;
    const double slack = step * 1e-6;
    const double first = std::ceil((lo - slack) / step);
    const double count = std::floor((hi + slack) / step) - first + 1;
    if (!(count >= 1.0)) return ticks;
    // Whole multiples, counted so that no rounding of an index can run on.
    const auto n = static_cast<long long>(std::min(count, static_cast<double>(most_ticks)));
    for (long long i = 0; i < n; ++i)
        ticks.push_back((first + static_cast<double>(i)) * step);
    return ticks;
}

std::string tick_label(double value, double step) {
    int decimals = 0;
    // Steps are 1, 2 or 5 times a power of ten: the power fixes the decimals.
    while (decimals < 12 && std::fabs(step * std::pow(10.0, decimals) -
                                      std::round(step * std::pow(10.0, decimals))) > 1e-6) {
        ++decimals;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string label = text;
    // "-0" and "-0.0" read as a different number from zero.
    if (label[0] == '-' && label.find_first_not_of("-0.") == std::string::npos) label.erase(0, 1);
    return label;
}

std::string power_of_ten(int exponent) {
    static const char* const digits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string text = "10";
    if (exponent < 0) text += "⁻";
    const std::string magnitude = std::to_string(std::abs(exponent));
    for (char c : magnitude)
        text += digits[c - '0'];
    return text;
}

std::string scientific_text(double value, int digits) {
    if (value == 0.0) return "0";
    char text[64];
    if (!std::isfinite(value)) {
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    // printf rounds the mantissa, which may carry into the exponent: take both from it.
    std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
    const std::string s = text;
    const std::size_t e = s.find('e');
    return s.substr(0, e) + " × " + power_of_ten(std::atoi(s.c_str() + e + 1));
}

}  // namespace rate::inspect
