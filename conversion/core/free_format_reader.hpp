#pragma once
// Free-format (list-directed) reading: one read step of N values at a time.
//
// A step starts at the beginning of a line and fills up to N destinations in
// order, then throws away the rest of the line on which it stopped:
//
//     "1.5 2,,4/ junk\n"  read as 5 values   ->  1.5  2  (null)  4  (slash: the rest untouched)
//     "3*2.5 7\n"         read as 5 values   ->  2.5  2.5  2.5  7  then the next line
//     "4* 9\n"            read as 5 values   ->  four nulls, then 9
//
// Items are separated by blanks (space, tab), line ends (LF, or CR LF) and at
// most one comma. A null leaves its destination unchanged. Numbers take an
// optional sign, digits with at most one point, and an exponent written with
// E, e, D or d, or with a bare sign after the mantissa ("1.5-3" is 0.0015).
// Of the digits after the leading zeros the first 40 count; the value is the
// correctly rounded double of those digits (std::from_chars), infinity or zero
// when out of range, and +0.0 when every digit is zero.
//
// The reader keeps an end-of-file flag that is set as soon as a look at the
// input finds nothing more; a step that begins with it set fails with
// "read start", a destination reached with it set with "list in".

#include <cstdint>
#include <rate/byte_source.hpp>
#include <rate/read_failure.hpp>

namespace rate {

class FreeFormatReader {
public:
    explicit FreeFormatReader(ByteSource& source) noexcept : source_(source) {}

    // Reads one step into dest[0], ..., dest[count - 1]; a count of 0 consumes
    // one line. Destinations that get no value keep theirs. After a failure
    // the reader must not be used again.
    [[nodiscard]] ReadFailure read_step(double* dest, int count) noexcept;

    // Where the failure was found: the first byte of the offending item (or
    // of a lone CR), the byte that may not follow a number, or the end of the
    // input.
    [[nodiscard]] TextPosition failure_position() const noexcept { return failure_position_; }
    // errno value of a read_error failure.
    [[nodiscard]] int system_error() const noexcept { return error_; }

private:
    struct Item;
    struct Mantissa;

    // Results of peek() that are not a byte.
    static constexpr int end_of_input = -1;
    static constexpr int lone_cr = -2;

    int peek() noexcept { return cur_ != end_ ? static_cast<unsigned char>(*cur_) : refill(); }
    void advance() noexcept { ++cur_; }
    int refill() noexcept;
    [[nodiscard]] std::int64_t offset() const noexcept {
        return chunk_offset_ + (cur_ - chunk_begin_);
    }
    [[nodiscard]] TextPosition here() const noexcept { return {line_, offset() - line_start_ + 1}; }
    void start_line() noexcept {
        ++line_;
        line_start_ = offset();
    }

    int skip_blanks() noexcept;
    int skip_blanks_and_line_ends() noexcept;
    bool at_line_end(int c) noexcept;
    void skip_rest_of_line() noexcept;

    enum class Plain : unsigned char { not_taken, number, number_and_separator };
    Plain read_plain_number(double& value) noexcept;
    Plain after_plain_number(const char* w, const char* base, const char* p) noexcept;
    ReadFailure read_item(Item& item) noexcept;
    int take_integer_digits(Mantissa& m, int c) noexcept;
    int take_fraction_digits(Mantissa& m, int c) noexcept;
    ReadFailure take_exponent(int c, std::int64_t& exponent, TextPosition item) noexcept;

    ReadFailure fail(ReadFailure failure, TextPosition where) noexcept;

    ByteSource& source_;
    const char* cur_ = nullptr;
    const char* end_ = nullptr;
    const char* chunk_begin_ = nullptr;
    std::int64_t chunk_offset_ = 0;  // offset of chunk_begin_ in the input
    std::int64_t line_ = 1;
    std::int64_t line_start_ = 0;  // offset of the current line's first byte
    TextPosition lone_cr_position_{};
    TextPosition failure_position_{};
    bool eof_ = false;
    int error_ = 0;
    // The text of the latest plain number, up to 16 bytes, and its value:
    // runs of one number (zeros, mostly) are read by comparing bytes.
    struct LastPlain {
        unsigned char text[16]{};
        unsigned char mask[16]{};  // 0xFF over the text's bytes
        int size = 0;              // 0: none yet
        double value = 0.0;
    } last_plain_;
};

}  // namespace rate
