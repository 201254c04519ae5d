#pragma once
// One scanner for every item of free-format input: text in, a token out,
// then a double from the token. Nothing else reads a number's characters.
//
// A number is [sign] mantissa [exponent]. The mantissa is digits with at most
// one point anywhere among them; it may hold no digit at all ("", "-", ".").
// The exponent is a letter E, e, D or d (only after a mantissa with a digit),
// an optional sign and digits, or a sign straight after the mantissa and
// digits (after any mantissa, also one with no digit):
//
//     text             digits  scale  exponent  end
//     "0012.3400E+5 "  123400     -4         5  blank
//     "-.5,"           5          -1         0  comma      (negative)
//     "1.5-3/"         15         -1        -3  slash
//     "3*2.5"          3           0         0  asterisk   (a repeat count)
//     ".+3,"           (none)      0         3  comma      (no digit)
//     "0.000"          (none)     -3         0  end of input
//     "1.5Q3"          15         -1         0  other      (Q is no letter)
//     "1.5E x"         15         -1         -  bad exponent (no digit)
//
// Leading zeros go; of the digits after them the first 40 are kept. Further
// digits before the point still scale the value by ten each, further ones
// after it are dropped. An exponent above 99,999,999 (leading zeros not
// counted) is a bad exponent too. The byte that ends a number is never
// consumed.
//
// The value of a token with a digit is the double nearest to digits times ten
// to the power (scale + exponent), as std::from_chars gives it, infinity or
// zero beyond the double's range, and +0.0 when every digit is zero:
//
//     "12.50"  -> 12.5      one exact division: 1250 / 10^2
//     "1e400"  -> +inf      "1e-400" -> 0.0      "-0.0" -> +0.0
//
// How it goes fast. The scan looks at 16 bytes at a time, classified once
// (which are digits, which are zeros), and finds each run of digits from those
// bit masks, valuing up to eight digits at once. The grammar is written once
// and compiled twice: for a number that ends within its first 16 bytes (with
// nothing to carry, the scan keeps its state in registers), and, from the
// number's start again, for any other: window after window, across chunk
// ends, of any length, keeping no more than the 40 digits. A token keeps the
// bytes of its number when they are few; the next number with those bytes and
// a separator after them is that token again, found by one 16-byte comparison:
//
//     "0.0000000E+00 0.0000000E+00\n"   the second is the first token, ended by LF
//     "1.5 1.55 "                       "1.55" is scanned: '5' is no separator

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <rate/byte_source.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rate {

// A place in a ByteSource's chunks, and the input's end-of-file flag: set by
// the first look that finds no byte, and kept.
class ChunkCursor {
public:
    static constexpr int end_of_input = -1;

    explicit ChunkCursor(ByteSource& source) noexcept : source_(source) {}

    // The byte at the place, or end_of_input.
    int peek() noexcept { return cur_ != end_ ? static_cast<unsigned char>(*cur_) : refill(); }
    void advance() noexcept { ++cur_; }

    // The rest of the current chunk, for scans that take many bytes at once.
    [[nodiscard]] const char* next() const noexcept { return cur_; }
    [[nodiscard]] const char* chunk_end() const noexcept { return end_; }
    [[nodiscard]] std::ptrdiff_t available() const noexcept { return end_ - cur_; }
    void skip_to(const char* p) noexcept { cur_ = p; }

    // Moves to the next chunk; only when the current one is used up.
    int refill() noexcept;

    // The offset of the current chunk's first byte: it changes with every
    // chunk, and a pointer taken before a change points at bytes now gone.
    [[nodiscard]] std::int64_t chunk_offset() const noexcept { return chunk_offset_; }

    // Bytes before the place since the start of the input.
    [[nodiscard]] std::int64_t offset() const noexcept {
        return chunk_offset_ + (cur_ - chunk_begin_);
    }
    [[nodiscard]] bool at_end() const noexcept { return eof_; }
    // errno value of a failed read, which ends the input too; else 0.
    [[nodiscard]] int error() const noexcept { return error_; }

private:
    ByteSource& source_;
    const char* cur_ = nullptr;
    const char* end_ = nullptr;
    const char* chunk_begin_ = nullptr;
    std::int64_t chunk_offset_ = 0;  // offset of chunk_begin_ in the input
    bool eof_ = false;
    int error_ = 0;
};

// What ended a number: the byte after it, or why it cannot be one. The
// separators come first, so that one comparison finds them.
enum class NumberEnd : unsigned char {
    blank,            // space or tab
    line_feed,        // LF
    carriage_return,  // CR: a line end only if an LF follows
    comma,
    slash,
    asterisk,  // after digits only: a repeat count
    end_of_input,
    high_byte,     // 0x80 and up
    other,         // any other byte: the next item starts there
    bad_exponent,  // exponent letter or sign with no digit, or above 99,999,999
};

inline constexpr int kept_digits = 40;

struct NumberToken {
    bool negative = false;   // a minus sign before the mantissa
    bool any_digit = false;  // the mantissa has a digit, leading zeros included
    bool point = false;
    bool exponent = false;  // written, in either form
    NumberEnd end = NumberEnd::end_of_input;
    int significant = 0;              // digits kept, after the leading zeros
    std::int64_t scale = 0;           // the kept digits are an integer times 10^scale
    std::int64_t exponent_value = 0;  // 0 when no digit is significant
    std::uint64_t mantissa = 0;       // the kept digits' value; exact up to 19 of them
    // The kept digits as text. The spare bytes take a whole window's digits.
    char digits[kept_digits + 16];
    // The number's own bytes, when it took 15 or fewer and a separator ended
    // it: the same bytes, and a separator after them, are the same token.
    // Runs of one value (zeros, mostly) are read so by comparing 16 bytes.
    std::uint64_t text[2] = {0, 0};
    std::uint64_t text_mask[2] = {0, 0};  // 0xFF over the text's bytes
    unsigned text_size = 0;               // 0: none
};

// Scans a number from the cursor's place, which it leaves on the byte that
// ended the number; see the top of this file. Keeps no more than the 40
// digits, whatever the number's length. The token must be the one the
// previous scan filled, or a new one.
inline void scan_number(ChunkCursor& in, NumberToken& token) noexcept;

// The double of a token with a digit, sign included.
[[nodiscard]] inline double number_value(const NumberToken& token) noexcept;

// ---------------------------------------------------------------------------

namespace scan_detail {

// Bit i of each mask is byte i of 16.
struct ByteMasks {
    std::uint32_t digits;
    std::uint32_t zeros;  // '0' bytes
};

// Eight bytes as one word, the first byte lowest, on any byte order.
inline std::uint64_t load_word(const char* p) noexcept {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

constexpr std::uint64_t all_bytes(unsigned char b) noexcept {
    return 0x0101010101010101ULL * b;
}

// Bit 7 of each byte of `v` gathered into the low 8 bits.
inline std::uint32_t gather_high_bits(std::uint64_t v) noexcept {
    return static_cast<std::uint32_t>((((v >> 7) & all_bytes(1)) * 0x0102040810204080ULL) >> 56);
}

// The masks of 16 bytes a word at a time: the reference for, and the
// fallback to, the vector version below.
inline ByteMasks classify_words(const char* p) noexcept {
    ByteMasks m{0, 0};
    for (int half = 0; half < 2; ++half) {
        const std::uint64_t w = load_word(p + 8 * half);
        // High bits taken out first, so that no sum carries into the next byte.
        const std::uint64_t low = w & all_bytes(0x7F);
        const std::uint64_t at_least_0 = low + all_bytes(0x80 - '0');
        const std::uint64_t above_9 = low + all_bytes(0x80 - '9' - 1);
        const std::uint64_t digit = at_least_0 & ~above_9 & ~w & all_bytes(0x80);
        const std::uint64_t x = w ^ all_bytes('0');
        const std::uint64_t nonzero = ((x & all_bytes(0x7F)) + all_bytes(0x7F)) | x;
        const std::uint64_t zero = ~nonzero & all_bytes(0x80);
        m.digits |= gather_high_bits(digit) << (8 * half);
        m.zeros |= gather_high_bits(zero) << (8 * half);
    }
    return m;
}

inline ByteMasks classify(const char* p) noexcept {
#if defined(__SSE2__)
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Signed compares: bytes from 0x80 up are negative, never digits.
    const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8('0' - 1)),
                                        _mm_cmplt_epi8(x, _mm_set1_epi8('9' + 1)));
    const __m128i zero = _mm_cmpeq_epi8(x, _mm_set1_epi8('0'));
    return {static_cast<std::uint32_t>(_mm_movemask_epi8(digit)),
            static_cast<std::uint32_t>(_mm_movemask_epi8(zero))};
#else
    return classify_words(p);
#endif
}

// How many of the 16 bytes at `p` are blanks (space or tab) before the
// first that is not; 16 when all are.
inline unsigned leading_blanks(const char* p) noexcept {
#if defined(__SSE2__)
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i blank =
        _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(x, _mm_set1_epi8('\t')));
    return static_cast<unsigned>(
        std::countr_zero(~static_cast<std::uint32_t>(_mm_movemask_epi8(blank))));
#else
    unsigned n = 0;
    while (n < 16 && (p[n] == ' ' || p[n] == '\t'))
        ++n;
    return n;
#endif
}

// The value of the first k (1 to 8) bytes of `w`, all digits: the digits go
// to the top of the word, zeros before them, and are combined in pairs,
// fours and eights (fast_float's parse_eight_digits_unrolled).
inline std::uint32_t digits_value(std::uint64_t w, int k) noexcept {
    // One or two digits, as in most exponents and whole parts, directly.
    if (k <= 2) {
        const auto first = static_cast<std::uint32_t>(w & 0x0F);
        return k == 1 ? first : first * 10 + static_cast<std::uint32_t>((w >> 8) & 0x0F);
    }
    std::uint64_t v = (w - all_bytes('0')) << (8 * (8 - k));
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
        32;
    return static_cast<std::uint32_t>(v);
}

inline constexpr std::uint64_t powers_of_ten[9] = {
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};

inline constexpr std::int64_t max_exponent = 99'999'999;

// Row n: 0xFF over the first n of 16 bytes, as two words.
inline constexpr auto prefix_masks = [] {
    struct Masks {
        std::uint64_t of[2];
    };
    std::array<Masks, 17> masks{};
    for (unsigned n = 0; n <= 16; ++n) {
        for (unsigned i = 0; i < n; ++i)
            masks[n].of[i / 8] |= std::uint64_t{0xFF} << (8 * (i % 8));
    }
    return masks;
}();

// 16 bytes from a place in the input, classified. The 32 bytes from `bytes`
// may be read; of them the first `valid` are the input's: 16 inside a
// chunk, fewer near its end (copied out), 0 at the end of the input.
struct Window {
    const char* bytes;
    const char* at;  // the chunk's byte under bytes[0]
    unsigned valid;
    // Bit i: byte i is no digit, or is not the input's. Bits 16 to 31 are
    // set, so every run of digits stops within the window.
    std::uint32_t stops;
    std::uint32_t nonzeros;  // bit i: byte i is not '0'
};

inline Window window_at(const char* bytes, const char* at, unsigned valid) noexcept {
    const ByteMasks m = classify(bytes);
    return {bytes, at, valid, ~m.digits | (~std::uint32_t{0} << valid), ~m.zeros};
}

// The window at the cursor's place, refilling an empty chunk; one near the
// chunk's end is copied to `spill` (32 bytes).
[[gnu::noinline]] Window load_window_slowly(ChunkCursor& in, char* spill) noexcept;

[[gnu::always_inline]] inline Window load_window(ChunkCursor& in, char* spill) noexcept {
    if (in.available() < 32) return load_window_slowly(in, spill);
    return window_at(in.next(), in.next(), 16);
}

// The window at `from`, where the cursor moves.
[[gnu::noinline]] Window next_window(ChunkCursor& in, const char* from, char* spill) noexcept;

inline constexpr auto end_of_byte = [] {
    struct Table {
        NumberEnd of[256];
    } ends{};
    for (unsigned b = 0; b < 256; ++b)
        ends.of[b] = b >= 0x80 ? NumberEnd::high_byte : NumberEnd::other;
    ends.of[static_cast<unsigned char>(' ')] = ends.of[static_cast<unsigned char>('\t')] =
        NumberEnd::blank;
    ends.of[static_cast<unsigned char>('\n')] = NumberEnd::line_feed;
    ends.of[static_cast<unsigned char>('\r')] = NumberEnd::carriage_return;
    ends.of[static_cast<unsigned char>(',')] = NumberEnd::comma;
    ends.of[static_cast<unsigned char>('/')] = NumberEnd::slash;
    ends.of[static_cast<unsigned char>('*')] = NumberEnd::asterisk;
    return ends;
}();

inline NumberEnd end_at(int c) noexcept {
    return c == ChunkCursor::end_of_input ? NumberEnd::end_of_input
                                          : end_of_byte.of[static_cast<unsigned char>(c)];
}

[[gnu::noinline]] double convert_digits(const NumberToken& t, std::int64_t power) noexcept;

// The scan's place and what it has found so far, kept in registers: every
// member is inlined and no address of the object escapes (the spill buffer
// lives outside it, a new window comes back by value). Otherwise stores of
// digits into the token, which may alias anything, would send the counts
// back to memory after every run.
//
// With `one_window`, the number must end within the first window (the chunk
// holds 32 bytes at the place): a look past its end gives up instead of
// moving on, which leaves the scan so little state that it stays in
// registers. The grammar is the same code either way.
template <bool one_window>
class Scan {
public:
    [[gnu::always_inline]] Scan(ChunkCursor& in, NumberToken& t, char* spill) noexcept
        : in_(in), t_(t), spill_(spill), w_(first_window(in, spill)) {}

    // Whether a look went past the window (one_window only).
    [[nodiscard]] bool gave_up() const noexcept { return gave_up_; }

    // The byte at the place, or end_of_input.
    [[gnu::always_inline]] int byte() noexcept {
        if (off_ >= w_.valid && !reload()) return ChunkCursor::end_of_input;
        return static_cast<unsigned char>(w_.bytes[off_]);
    }
    // Past a byte that byte() returned.
    [[gnu::always_inline]] void skip() noexcept { ++off_; }
    [[nodiscard]] bool any_digit() const noexcept { return any_digit_; }

    // A run of digits of the mantissa, before or after the point.
    template <bool fraction>
    [[gnu::always_inline]] void digit_run() noexcept {
        unsigned n = std::countr_zero(w_.stops >> off_);
        for (;;) {
            if (n != 0) take_digits<fraction>(n);
            off_ += n;
            if (off_ < w_.valid || !reload()) return;
            n = std::countr_zero(w_.stops);
        }
    }

    // The exponent's digits into `value`; false when there is none or the
    // value passes the limit (the rest of the digits is left unread then).
    // The value is left at 0 when no digit of the mantissa is significant:
    // the number is zero whatever it is, and eight digits or fewer that end
    // in this window cannot pass the limit.
    [[gnu::always_inline]] bool exponent_run(std::int64_t& value) noexcept {
        value = 0;
        unsigned n = std::countr_zero(w_.stops >> off_);
        bool any = false;
        for (;;) {
            const bool ends_here = off_ + n < w_.valid;
            if (n <= 8 && value == 0) {
                // The common exponent: a few digits, all of them here.
                if (n != 0 && (significant_ != 0 || !ends_here)) {
                    value = digits_value(load_word(w_.bytes + off_), static_cast<int>(n));
                }
            } else {
                for (unsigned i = 0; i < n; i += 8) {
                    const unsigned k = std::min(8U, n - i);
                    // At most 99,999,999 times 10^8: no overflow.
                    value = value * static_cast<std::int64_t>(powers_of_ten[k]) +
                            digits_value(load_word(w_.bytes + off_ + i), static_cast<int>(k));
                    if (value > max_exponent) return false;
                }
            }
            any = any || n != 0;
            off_ += n;
            if (ends_here || !reload()) return any;
            n = std::countr_zero(w_.stops);
        }
    }

    // Leaves the cursor on the byte after the number and the counts in the token.
    [[gnu::always_inline]] void finish(NumberEnd end) noexcept {
        in_.skip_to(w_.at + off_);
        t_.any_digit = any_digit_;
        t_.significant = significant_;
        t_.mantissa = mantissa_;
        t_.scale = scale_;
        // Only a number within one window has its bytes there.
        t_.text_size = 0;
        if (one_window && end <= NumberEnd::slash && off_ < 16) {
            t_.text[0] = load_word(w_.bytes);
            t_.text[1] = load_word(w_.bytes + 8);
            t_.text_mask[0] = prefix_masks[off_].of[0];
            t_.text_mask[1] = prefix_masks[off_].of[1];
            t_.text_size = off_;
        }
    }

private:
    // The window at the cursor's place; one_window takes the chunk's bytes
    // as they are, since the chunk holds 32 there.
    [[gnu::always_inline]] static Window first_window(ChunkCursor& in, char* spill) noexcept {
        if constexpr (one_window) {
            return window_at(in.next(), in.next(), 16);
        } else {
            return load_window(in, spill);
        }
    }

    // Moves to the window after this one; false at the end of the input,
    // and always with one_window, which gives up there instead.
    [[gnu::always_inline]] bool reload() noexcept {
        if constexpr (one_window) {
            gave_up_ = true;
            return false;
        }
        if (w_.valid == 0) return false;
        w_ = next_window(in_, w_.at + w_.valid, spill_);
        off_ = 0;
        return w_.valid != 0;
    }

    // The n digits at the place: leading zeros go, and the others are kept
    // while there is room for them.
    template <bool fraction>
    [[gnu::always_inline]] void take_digits(unsigned n) noexcept {
        any_digit_ = true;
        unsigned first = off_;
        if (significant_ == 0) {
            const unsigned zeros = std::countr_zero(w_.nonzeros >> off_);
            if (zeros >= n) {
                if constexpr (fraction) scale_ -= n;
                return;
            }
            if constexpr (fraction) scale_ -= zeros;
            first += zeros;
            n -= zeros;
        }
        const auto kept = static_cast<int>(std::min(n, unsigned(kept_digits - significant_)));
        if (kept > 0) {
            const char* d = w_.bytes + first;
            std::memcpy(t_.digits + significant_, d, 16);
            if (kept <= 8) {
                mantissa_ = mantissa_ * powers_of_ten[kept] + digits_value(load_word(d), kept);
            } else {
                mantissa_ = (mantissa_ * powers_of_ten[8] + digits_value(load_word(d), 8)) *
                                powers_of_ten[kept - 8] +
                            digits_value(load_word(d + 8), kept - 8);
            }
            significant_ += kept;
        }
        // A dropped digit before the point still counts a power of ten.
        if constexpr (fraction) {
            scale_ -= kept;
        } else {
            scale_ += static_cast<int>(n) - kept;
        }
    }

    ChunkCursor& in_;
    NumberToken& t_;
    char* spill_;
    Window w_;
    unsigned off_ = 0;  // the place: w_.bytes[off_]
    int significant_ = 0;
    std::uint64_t mantissa_ = 0;
    std::int64_t scale_ = 0;
    bool any_digit_ = false;
    bool gave_up_ = false;
};

// The grammar; false when `one_window` and the number goes on past it. What
// it finds stays in locals until the end, then goes to the token at once.
template <bool one_window>
[[gnu::always_inline]] inline bool scan(ChunkCursor& in, NumberToken& t) noexcept {
    char spill[32];
    Scan<one_window> s(in, t, spill);
    bool negative = false;
    bool point = false;
    bool exponent = false;
    std::int64_t exponent_value = 0;
    NumberEnd end;

    int c = s.byte();
    if (c == '+' || c == '-') {
        negative = c == '-';
        s.skip();
    }
    s.template digit_run<false>();
    c = s.byte();
    if (c == '.') {
        point = true;
        s.skip();
        s.template digit_run<true>();
        c = s.byte();
    }
    const bool letter = (c | 0x20) == 'e' || (c | 0x20) == 'd';
    if ((letter && s.any_digit()) || c == '+' || c == '-') {
        exponent = true;
        s.skip();
        bool minus = c == '-';
        if (letter) {
            c = s.byte();
            if (c == '+' || c == '-') {
                minus = c == '-';
                s.skip();
            }
        }
        if (s.exponent_run(exponent_value)) {
            if (minus) exponent_value = -exponent_value;
            end = end_at(s.byte());
        } else {
            end = NumberEnd::bad_exponent;
        }
    } else {
        end = end_at(c);
    }
    if (s.gave_up()) return false;
    t.negative = negative;
    t.point = point;
    t.exponent = exponent;
    t.exponent_value = exponent_value;
    t.end = end;
    s.finish(end);
    return true;
}

// The bytes of the previous token at the place, and a separator after them:
// the same token, ended by that separator. The chunk holds 32 bytes there.
[[gnu::always_inline]] inline bool same_as_before(ChunkCursor& in, NumberToken& t) noexcept {
    const unsigned n = t.text_size;
    if (n == 0) return false;
    const char* p = in.next();
    if ((((load_word(p) ^ t.text[0]) & t.text_mask[0]) |
         ((load_word(p + 8) ^ t.text[1]) & t.text_mask[1])) != 0) {
        return false;
    }
    const NumberEnd end = end_of_byte.of[static_cast<unsigned char>(p[n])];
    if (end > NumberEnd::slash) return false;
    t.end = end;
    in.skip_to(p + n);
    return true;
}

// The commonest shapes of number, straight through, within the 16 bytes at
// the place, which the chunk holds; false, with nothing changed, for any
// other text.
[[gnu::noinline]] bool scan_plain(ChunkCursor& in, NumberToken& t) noexcept;

// The grammar within the 16 bytes at the place, which the chunk holds; false
// when the number goes on past them. A function of its own: inlined into
// the reader's loop, its state would not fit in registers beside the loop's.
[[gnu::noinline]] bool scan_in_window(ChunkCursor& in, NumberToken& t) noexcept;

// The grammar, window after window: for numbers that are long, or that a
// chunk's end cuts.
[[gnu::noinline]] void scan_anywhere(ChunkCursor& in, NumberToken& t) noexcept;

}  // namespace scan_detail

[[gnu::always_inline]] inline void scan_number(ChunkCursor& in, NumberToken& t) noexcept {
    // Most numbers end within 16 bytes: the scan that need not look further
    // takes them, and gives the others, from their start, to the one that may.
    if (in.available() >= 32) {
        if (scan_detail::same_as_before(in, t) || scan_detail::scan_plain(in, t) ||
            scan_detail::scan_in_window(in, t)) {
            return;
        }
    }
    scan_detail::scan_anywhere(in, t);
}

inline double number_value(const NumberToken& t) noexcept {
    // Every power of ten a double holds exactly.
    static constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::int64_t max_exact_power = 22;
    constexpr std::uint64_t max_exact_mantissa = std::uint64_t{1} << 53;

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
        value = scan_detail::convert_digits(t, power);
    }
    return t.negative ? -value : value;
}

}  // namespace rate
