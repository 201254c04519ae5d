#include "number_scanner.hpp"

#include <array>
#include <charconv>
#include <limits>

namespace rate {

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

namespace scan_detail {

Window load_window_slowly(ChunkCursor& in, char* spill) noexcept {
    // An empty chunk is used up: the next one, or the end of the input.
    if (in.available() == 0) in.refill();
    if (in.available() >= 32) return window_at(in.next(), in.next(), 16);
    const auto n = static_cast<unsigned>(std::min<std::ptrdiff_t>(in.available(), 16));
    std::memset(spill, 0, 32);
    // At the end of the input the place may be no byte at all.
    if (n != 0) std::memcpy(spill, in.next(), n);
    return window_at(spill, in.next(), n);
}

Window next_window(ChunkCursor& in, const char* from, char* spill) noexcept {
    in.skip_to(from);
    return load_window(in, spill);
}

namespace {

inline constexpr auto powers_of_ten_to_15 = [] {
    std::array<std::uint64_t, 16> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

// The value of the n (0 to 15) digits from p.
std::uint64_t run_value(const char* p, unsigned n) noexcept {
    if (n == 0) return 0;
    if (n <= 8) return digits_value(load_word(p), static_cast<int>(n));
    return std::uint64_t{digits_value(load_word(p), 8)} * powers_of_ten[n - 8] +
           digits_value(load_word(p + 8), static_cast<int>(n - 8));
}

}  // namespace

// The commonest numbers in one straight pass: [sign] digits [. digits]
// [letter [sign] digits], with a digit in the mantissa, eight exponent
// digits at most, and a separator after them within the 16 bytes at the
// place. The token is the one the grammar gives; any other text is left to
// the grammar, with nothing changed. At most 15 bytes hold at most 15 digits,
// so none is dropped, the mantissa is exact, and the scale is minus the
// count of digits after the point.
bool scan_plain(ChunkCursor& in, NumberToken& t) noexcept {
    const char* const p = in.next();
    const ByteMasks m = classify(p);
    // Bits 16 to 31 set: every run stops by the window's end.
    const std::uint32_t stops = ~m.digits;
    const std::uint32_t nonzeros = ~m.zeros;
    const bool negative = p[0] == '-';
    const unsigned whole = negative || p[0] == '+' ? 1 : 0;
    const unsigned a = std::countr_zero(stops >> whole);
    unsigned fraction = whole + a;
    unsigned b = 0;
    const bool point = p[fraction] == '.';
    if (point) {
        ++fraction;
        b = std::countr_zero(stops >> fraction);
    }
    unsigned at = fraction + b;
    if (a + b == 0 || at > 15) return false;

    // Leading zeros go: those of the whole part, and those of the fraction
    // when the whole part has none but zeros. A run ends at a byte that is
    // no '0', so neither count passes its run.
    unsigned first = whole;
    unsigned kept_whole = 0;
    unsigned first_fraction = fraction;
    unsigned kept_fraction = b;
    if (const unsigned zeros = std::countr_zero(nonzeros >> whole); zeros < a) {
        first = whole + zeros;
        kept_whole = a - zeros;
    } else {
        const unsigned fraction_zeros = std::countr_zero(nonzeros >> fraction);
        first_fraction = fraction + fraction_zeros;
        kept_fraction = b - fraction_zeros;
    }
    const unsigned significant = kept_whole + kept_fraction;

    const int c = static_cast<unsigned char>(p[at]);
    bool exponent = false;
    std::int64_t exponent_value = 0;
    if ((c | 0x20) == 'e' || (c | 0x20) == 'd') {
        exponent = true;
        ++at;
        const bool minus = p[at] == '-';
        if (minus || p[at] == '+') ++at;
        const unsigned n = std::countr_zero(stops >> at);
        if (n == 0 || n > 8) return false;
        // Left at 0 when no digit is significant, as the grammar leaves it.
        if (significant != 0) {
            exponent_value = digits_value(load_word(p + at), static_cast<int>(n));
            if (minus) exponent_value = -exponent_value;
        }
        at += n;
        if (at > 15) return false;
    } else if (c == '+' || c == '-') {
        return false;  // the sign form, rare: the grammar takes it
    }
    const NumberEnd end = end_of_byte.of[static_cast<unsigned char>(p[at])];
    if (end > NumberEnd::slash) return false;

    t.negative = negative;
    t.any_digit = true;
    t.point = point;
    t.exponent = exponent;
    t.end = end;
    t.significant = static_cast<int>(significant);
    t.scale = -static_cast<std::int64_t>(b);
    t.exponent_value = exponent_value;
    t.mantissa = run_value(p + first, kept_whole) * powers_of_ten_to_15[kept_fraction] +
                 run_value(p + first_fraction, kept_fraction);
    // 16 bytes from each run's first kept digit: the window's 32 hold them.
    std::memcpy(t.digits, p + first, 16);
    std::memcpy(t.digits + kept_whole, p + first_fraction, 16);
    t.text[0] = load_word(p);
    t.text[1] = load_word(p + 8);
    t.text_mask[0] = prefix_masks[at].of[0];
    t.text_mask[1] = prefix_masks[at].of[1];
    t.text_size = at;
    in.skip_to(p + at);
    return true;
}

bool scan_in_window(ChunkCursor& in, NumberToken& t) noexcept {
    return scan<true>(in, t);
}

void scan_anywhere(ChunkCursor& in, NumberToken& t) noexcept {
    scan<false>(in, t);
}

// The standard conversion of "digits e power": the text it reads fastest,
// and the same value as the number's own text.
double convert_digits(const NumberToken& t, std::int64_t power) noexcept {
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

}  // namespace scan_detail

}  // namespace rate
