#include "number_scanner.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>

namespace rate {

namespace {

constexpr std::int64_t max_exponent = 99'999'999;

// Eight bytes as one word, the first byte lowest, on any byte order.
std::uint64_t load_word(const char* p) noexcept {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}
void store_word(char* p, std::uint64_t w) noexcept {
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    std::memcpy(p, &w, sizeof w);
}

constexpr std::uint64_t all_bytes(unsigned char b) noexcept {
    return 0x0101010101010101ULL * b;
}

// How many of the word's bytes, from the first, are ASCII digits (0 to 8).
int leading_digits(std::uint64_t w) noexcept {
    // Bit 7 of each byte: set for a digit. The high bit of each byte is
    // taken out first, so that no sum carries into the next byte.
    const std::uint64_t low = w & all_bytes(0x7F);
    const std::uint64_t at_least_0 = low + all_bytes(0x80 - '0');
    const std::uint64_t above_9 = low + all_bytes(0x80 - '9' - 1);
    const std::uint64_t digit = at_least_0 & ~above_9 & ~w & all_bytes(0x80);
    return std::countr_zero(~digit & all_bytes(0x80)) / 8;
}

// How many of the word's bytes, from the first, are '0'.
int leading_zeros(std::uint64_t w) noexcept {
    return std::countr_zero(w ^ all_bytes('0')) / 8;
}

// The value of the first k (1 to 8) bytes of `w`, all digits: the digits go
// to the top of the word, zeros before them, and are combined in pairs,
// fours and eights (fast_float's parse_eight_digits_unrolled).
std::uint32_t digits_value(std::uint64_t w, int k) noexcept {
    std::uint64_t v = (w - all_bytes('0')) << (8 * (8 - k));
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
        32;
    return static_cast<std::uint32_t>(v);
}

constexpr std::uint64_t powers_of_ten[9] = {1,         10,         100,         1'000,
                                            10'000,    100'000,    1'000'000,   10'000'000,
                                            100'000'000};

bool is_digit(int c) noexcept {
    return c >= '0' && c <= '9';
}

// The first n (1 to 8) bytes of `w` are digits of the mantissa: leading
// zeros go, and the others are kept while there is room for them.
template <bool fraction>
void take_digits(NumberToken& t, std::uint64_t w, int n) noexcept {
    if (t.significant == 0) {
        const int zeros = std::min(leading_zeros(w), n);
        if constexpr (fraction) t.scale -= zeros;
        if (zeros == n) return;
        w >>= 8 * zeros;
        n -= zeros;
    }
    const int kept = std::min(n, kept_digits - t.significant);
    if (kept > 0) {
        store_word(t.digits + t.significant, w);
        t.mantissa = t.mantissa * powers_of_ten[kept] + digits_value(w, kept);
        t.significant += kept;
    }
    // A dropped digit before the point still counts a power of ten.
    if constexpr (fraction) {
        t.scale -= kept;
    } else {
        t.scale += n - kept;
    }
}

// A run of digits of the mantissa, eight at a time where the chunk holds
// eight more bytes, one at a time across its end.
template <bool fraction>
void take_digit_run(ChunkCursor& in, NumberToken& t) noexcept {
    for (;;) {
        if (in.available() >= 8) {
            const std::uint64_t w = load_word(in.next());
            const int n = leading_digits(w);
            if (n == 0) return;
            t.any_digit = true;
            take_digits<fraction>(t, w, n);
            in.skip_to(in.next() + n);
            if (n < 8) return;
        } else {
            const int c = in.peek();
            if (!is_digit(c)) return;
            t.any_digit = true;
            take_digits<fraction>(t, static_cast<std::uint64_t>(c), 1);
            in.advance();
        }
    }
}

// The exponent's digits into `value`; false when there is none or the value
// passes the limit (the rest of the digits is left unread then).
bool take_exponent_digits(ChunkCursor& in, std::int64_t& value) noexcept {
    bool any = false;
    value = 0;
    for (;;) {
        if (in.available() >= 8) {
            const std::uint64_t w = load_word(in.next());
            const int n = leading_digits(w);
            if (n == 0) return any;
            any = true;
            // At most 99,999,999 times 10^8: no overflow.
            value = value * static_cast<std::int64_t>(powers_of_ten[n]) + digits_value(w, n);
            if (value > max_exponent) return false;
            in.skip_to(in.next() + n);
            if (n < 8) return true;
        } else {
            const int c = in.peek();
            if (!is_digit(c)) return any;
            any = true;
            value = value * 10 + (c - '0');
            if (value > max_exponent) return false;
            in.advance();
        }
    }
}

constexpr auto end_of_byte = [] {
    std::array<NumberEnd, 256> ends{};
    for (std::size_t b = 0; b < ends.size(); ++b)
        ends[b] = b >= 0x80 ? NumberEnd::high_byte : NumberEnd::other;
    ends[' '] = ends['\t'] = NumberEnd::blank;
    ends['\n'] = NumberEnd::line_feed;
    ends['\r'] = NumberEnd::carriage_return;
    ends[','] = NumberEnd::comma;
    ends['/'] = NumberEnd::slash;
    ends['*'] = NumberEnd::asterisk;
    return ends;
}();

NumberEnd end_at(int c) noexcept {
    return c == ChunkCursor::end_of_input ? NumberEnd::end_of_input
                                          : end_of_byte[static_cast<std::size_t>(c)];
}

// Every power of ten a double holds exactly.
constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::int64_t max_exact_power = 22;
constexpr std::uint64_t max_exact_mantissa = std::uint64_t{1} << 53;

// The standard conversion of "digits e power": the text it reads fastest,
// and the same value as the number's own text.
[[gnu::noinline]] double convert_digits(const NumberToken& t, std::int64_t power) noexcept {
    // digits, 'e', the power: at most 40 + 1 + 20 characters
    char text[kept_digits + 24];
    std::memcpy(text, t.digits, static_cast<std::size_t>(t.significant));
    char* p = text + t.significant;
    *p++ = 'e';
    p = std::to_chars(p, text + sizeof text, power).ptr;
    double value = 0.0;
    if (std::from_chars(text, p, value).ec == std::errc::result_out_of_range) {
        // Beyond the double range: infinity when the number is at least 1,
        // else zero, as the standard conversion gives them.
        value = t.significant + power > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value;
}

}  // namespace

int ChunkCursor::refill() noexcept {
    if (eof_) return end_of_input;
    chunk_offset_ += end_ - chunk_begin_;
    const Chunk chunk = source_.next_chunk();
    if (chunk.size == 0) {
        // A failed read ends the input too; the reader reports the error.
        eof_ = true;
        error_ = chunk.error;
        chunk_begin_ = cur_ = end_;
        return end_of_input;
    }
    chunk_begin_ = cur_ = chunk.data;
    end_ = chunk.data + chunk.size;
    return static_cast<unsigned char>(*cur_);
}

void scan_number(ChunkCursor& in, NumberToken& t) noexcept {
    t.negative = t.any_digit = t.point = t.exponent = false;
    t.significant = 0;
    t.scale = t.exponent_value = 0;
    t.mantissa = 0;

    int c = in.peek();
    if (c == '+' || c == '-') {
        t.negative = c == '-';
        in.advance();
    }
    take_digit_run<false>(in, t);
    c = in.peek();
    if (c == '.') {
        t.point = true;
        in.advance();
        take_digit_run<true>(in, t);
        c = in.peek();
    }
    const bool letter = c == 'E' || c == 'e' || c == 'D' || c == 'd';
    if ((letter && t.any_digit) || c == '+' || c == '-') {
        t.exponent = true;
        in.advance();
        bool negative = c == '-';
        if (letter) {
            c = in.peek();
            if (c == '+' || c == '-') {
                negative = c == '-';
                in.advance();
            }
        }
        if (!take_exponent_digits(in, t.exponent_value)) {
            t.end = NumberEnd::bad_exponent;
            return;
        }
        if (negative) t.exponent_value = -t.exponent_value;
        c = in.peek();
    }
    t.end = end_at(c);
}

double number_value(const NumberToken& t) noexcept {
    if (t.significant == 0) return 0.0;  // all zeros: +0.0 whatever the sign
    const std::int64_t power = t.scale + t.exponent_value;
    double value;
    // Clinger's fast path: the digits and the power of ten are both exact
    // doubles, so one multiplication or division rounds once, as the
    // standard conversion does.
    if (t.significant <= 19 && t.mantissa <= max_exact_mantissa && power >= -max_exact_power &&
        power <= max_exact_power) {
        const auto m = static_cast<double>(t.mantissa);
        value = power < 0 ? m / exact_powers_of_ten[-power] : m * exact_powers_of_ten[power];
    } else {
        value = convert_digits(t, power);
    }
    return t.negative ? -value : value;
}

}  // namespace rate
