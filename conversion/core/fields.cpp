#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <rate/fields.hpp>
#include <string_view>

namespace rate {

namespace {

__extension__ using uint128 = unsigned __int128;

constexpr std::string_view title_text = "Slip (m) and Rake (Deg) of Time Window";

// Writes the digits of `value` backwards ending just before `end`.
char* digits_before(char* end, std::uint64_t value) noexcept {
    do {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return end;
}

constexpr auto two_digit_table = [] {
    std::array<char, 200> t{};
    for (std::size_t i = 0; i < 100; ++i) {
        t[2 * i] = static_cast<char>('0' + i / 10);
        t[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return t;
}();

// `value` below 100 as two digits.
void put_two_digits(char* out, std::uint32_t value) noexcept {
    std::memcpy(out, &two_digit_table[2 * std::size_t{value}], 2);
}

// The same two characters as they lie in memory, in the low 16 bits.
std::uint64_t two_digits(std::uint32_t value) noexcept {
    std::uint16_t pair;
    std::memcpy(&pair, &two_digit_table[2 * std::size_t{value}], sizeof pair);
    return pair;
}

void right_align(char* out, std::size_t width, std::string_view text) noexcept {
    std::memset(out, ' ', width - text.size());
    std::memcpy(out + width - text.size(), text.data(), text.size());
}

// |value| * 10^5 rounded to the nearest integer, ties to even, computed
// exactly: the double is m * 2^e, and m * 10^5 fits in 70 bits. Only called
// for magnitudes below 10^4.
std::uint64_t exactly_scaled_by_1e5(double magnitude) noexcept {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const auto biased = static_cast<int>(bits >> 52);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    int shift = 1074;  // subnormal: m * 2^-1074
    if (biased != 0) {
        m |= std::uint64_t{1} << 52;
        shift = 1075 - biased;
    }
    // Below 10^4 the exponent is negative; beyond 71 bits of shift the
    // product is under half a unit and rounds to 0.
    if (shift > 71) return 0;
    const uint128 n = static_cast<uint128>(m) * 100000U;
    const uint128 q = n >> shift;
    const uint128 rest = n - (q << shift);
    const uint128 half = static_cast<uint128>(1) << (shift - 1);
    const bool up = rest > half || (rest == half && (q & 1U) != 0);
    return static_cast<std::uint64_t>(q) + (up ? 1U : 0U);
}

// The same, by one rounded product where that cannot change the result:
// below 10^9 the product is within 2^-24 of the exact one, so only a
// fraction that close to one half needs the exact computation.
std::uint32_t scaled_by_1e5(double magnitude) noexcept {
    const double product = magnitude * 1e5;
    const auto whole = static_cast<std::uint32_t>(product);
    const double fraction = product - static_cast<double>(whole);
    if (std::fabs(fraction - 0.5) > 0x1p-20) return whole + (fraction > 0.5 ? 1U : 0U);
    return static_cast<std::uint32_t>(exactly_scaled_by_1e5(magnitude));
}

}  // namespace

void write_i2(char* out, std::int64_t value) noexcept {
    // Row and column numbers: 1 to 99 straight from the table.
    if (value > 0 && value <= 99) {
        put_two_digits(out, static_cast<std::uint32_t>(value));
        if (value < 10) out[0] = ' ';
        return;
    }
    if (value < -9 || value > 99) {
        std::memcpy(out, "**", i2_width);
        return;
    }
    char text[2];
    char* p = digits_before(text + 2, static_cast<std::uint64_t>(value < 0 ? -value : value));
    if (value < 0) *--p = '-';
    right_align(out, i2_width, {p, static_cast<std::size_t>(text + 2 - p)});
}

void write_f10_5(char* out, double value) noexcept {
    const double magnitude = std::fabs(value);
    // 10^4 and beyond never fit; 10^9 units of 10^-5 is the first that does not.
    const std::uint32_t units = magnitude < 1e4 ? scaled_by_1e5(magnitude) : 1'000'000'000U;
    if (units == 0) {
        // Zero, and a negative value that rounds to it, have no sign.
        std::memcpy(out, "   0.00000", f10_5_width);
        return;
    }
    const bool minus = std::signbit(value);
    if (units >= (minus ? 100'000'000U : 1'000'000'000U)) {
        if (std::isfinite(value)) {
            std::memset(out, '*', f10_5_width);
        } else {
            right_align(out, f10_5_width, std::isnan(value) ? "nan" : minus ? "-inf" : "inf");
        }
        return;
    }
    // Every digit in its fixed place, four before the point; then the
    // leading zeros but the last one become blanks, the last of them the
    // sign.
    const std::uint32_t whole = units / 100000;
    const std::uint32_t fraction = units % 100000;
    const int blanks = (whole < 1000) + (whole < 100) + (whole < 10);
    if constexpr (std::endian::native == std::endian::little) {
        // Composed in registers and stored once: a load of bytes just
        // stored in smaller pieces would stall.
        std::uint64_t lead = two_digits(whole / 100) | two_digits(whole % 100) << 16;
        const std::uint64_t blank_bytes = (std::uint64_t{1} << (8 * blanks)) - 1;
        lead = (lead & ~blank_bytes) | (0x20202020U & blank_bytes);
        if (minus) lead ^= std::uint64_t{' ' ^ '-'} << (8 * (blanks - 1));
        const std::uint64_t first8 = lead | std::uint64_t{'.'} << 32 |
                                     std::uint64_t{'0' + fraction / 10000} << 40 |
                                     two_digits(fraction / 100 % 100) << 48;
        const auto last2 = static_cast<std::uint16_t>(two_digits(fraction % 100));
        std::memcpy(out, &first8, sizeof first8);
        std::memcpy(out + 8, &last2, sizeof last2);
    } else {
        put_two_digits(out, whole / 100);
        put_two_digits(out + 2, whole % 100);
        out[4] = '.';
        out[5] = static_cast<char>('0' + fraction / 10000);
        put_two_digits(out + 6, fraction / 100 % 100);
        put_two_digits(out + 8, fraction % 100);
        for (int i = 0; i < blanks; ++i)
            out[i] = ' ';
        if (minus) out[blanks - 1] = '-';
    }
}

char* write_f10_5_list(char* out, const double* values, std::size_t count) noexcept {
    // Runs of one value are common in these tables (a rake of 90 wherever
    // the 35-degree component is zero): a value with the bits of the one
    // before it takes that field's characters.
    std::uint64_t previous = 0;
    for (std::size_t i = 0; i < count; ++i) {
        *out++ = ',';
        const auto bits = std::bit_cast<std::uint64_t>(values[i]);
        if (i > 0 && bits == previous) {
            std::memcpy(out, out - 1 - f10_5_width, f10_5_width);
        } else {
            write_f10_5(out, values[i]);
        }
        previous = bits;
        out += f10_5_width;
    }
    return out;
}

std::size_t write_title_line(char* out, std::int32_t window) noexcept {
    // A free-format write: a blank before the text that starts the line, a
    // blank before the integer. The line stays far below the 80-character
    // wrap whatever the number.
    char* p = out;
    *p++ = ' ';
    std::memcpy(p, title_text.data(), title_text.size());
    p += title_text.size();
    *p++ = ' ';
    char digits[12];
    const std::uint64_t magnitude =
        window < 0 ? 0U - static_cast<std::uint64_t>(window) : static_cast<std::uint64_t>(window);
    char* d = digits_before(digits + sizeof digits, magnitude);
    if (window < 0) *--d = '-';
    const auto n = static_cast<std::size_t>(digits + sizeof digits - d);
    std::memcpy(p, d, n);
    return static_cast<std::size_t>(p - out) + n;
}

}  // namespace rate
