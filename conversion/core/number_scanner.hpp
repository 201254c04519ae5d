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
//     text          digits  scale  exponent  point  end
//     "0012.3400E+5 "  123400   -4        5   yes    blank
//     "-.5,"           5        -1        0   yes    comma     (negative)
//     "1.5-3/"         15       -1       -3   yes    slash
//     "3*2.5"          3         0        0   no     asterisk  (a repeat count)
//     ".+3,"           (none)    0        3   yes    comma     (no digit)
//     "0.000"          (none)   -3        0   yes    end of input
//     "1.5Q3"          15       -1        0   yes    other     (Q is no letter)
//     "1.5E x"         15       -1        -   yes    bad exponent (no digit)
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

#include <cstddef>
#include <cstdint>
#include <rate/byte_source.hpp>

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

// What ended a number: the byte after it, or why it cannot be one.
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
    int significant = 0;       // digits kept, after the leading zeros
    std::int64_t scale = 0;    // the kept digits are an integer times 10^scale
    std::int64_t exponent_value = 0;
    std::uint64_t mantissa = 0;  // the kept digits' value; exact up to 19 of them
    // The kept digits as text. The spare bytes take whole words of digits.
    char digits[kept_digits + 8];
};

// Scans a number from the cursor's place; see the top of this file. Reads
// across chunk boundaries and keeps no more than the 40 digits.
void scan_number(ChunkCursor& in, NumberToken& token) noexcept;

// The double of a token with a digit, sign included.
[[nodiscard]] double number_value(const NumberToken& token) noexcept;

}  // namespace rate
