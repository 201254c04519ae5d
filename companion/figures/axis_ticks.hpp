#pragma once
// Tick values and their labels: steps of 1, 2 or 5 times a power of ten.
//
//     nice_step_at_least(0.3)  ->  0.5      nice_value_at_most(1.28)  ->  1
//     ticks_within(0, 86, 20)  ->  0 20 40 60 80
//     tick_label(0.5, 0.5)     ->  "0.5"    tick_label(-0.0, 1)       ->  "0"
//     power_of_ten(18)         ->  "10¹⁸"   power_of_ten(-3)          ->  "10⁻³"
//     scientific_text(4.04e19, 3)  ->  "4.04 × 10¹⁹"

#include <string>
#include <vector>

namespace rate::inspect {

// The smallest step not below `minimum`; 1 for a `minimum` not positive and finite.
double nice_step_at_least(double minimum) noexcept;
// The largest such value not above `value`; 1 for a `value` not positive and finite.
double nice_value_at_most(double value) noexcept;

// Multiples of `step` from `lo` to `hi`, each computed as a whole multiple so
// that no error accumulates; the ends are kept within a millionth of a step.
// None for a step not positive or ends not finite; at most most_ticks.
inline constexpr long long most_ticks = 10'000;
std::vector<double> ticks_within(double lo, double hi, double step);

// As many decimals as `step` needs, and never "-0".
std::string tick_label(double value, double step);

// "10" followed by `exponent` in superscript digits.
std::string power_of_ten(int exponent);

// `value` with `digits` significant digits as a mantissa times a power of ten;
// "0" for zero and printf's words for what is not finite.
std::string scientific_text(double value, int digits);

}  // namespace rate::inspect
