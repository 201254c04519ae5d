#pragma once
// Free-format (list-directed) reading: one read step of N values at a time.
//
// A step starts at the beginning of a line and fills up to N destinations in
// order, then throws away the rest of the line on which it stopped:
//
//     "1.5 2,,4/ junk\n"  read as 5 values   ->  1.5  2  (null)  4  (slash: the rest untouched)
//     "3*2.5 7\n"         read as 5 values   ->  2.5  2.5  2.5  7  then the next line
//     "4* 9\n"            read as 5 values   ->  four nulls, then 9
//     ".+3,-+5, 7\n"      read as 3 values   ->  (null)  (null)  7
//
// Items are separated by blanks (space, tab), line ends (LF, or CR LF) and at
// most one comma. A null leaves its destination unchanged. Every item goes
// through the number scanner (number_scanner.hpp), which also reads the
// count r of a repeat form r*. An item with no digit is a null when a comma
// or slash ends it, or, straight after a count, a blank or line end:
//
//     "+,"  ".+3,"  "3*-+5 "   nulls          "- "  "-+5 "   invalid number
//     "+- "  "1.5E "           exponent field  "0*1"  "-2*1"  bad repetition count
//
// The reader keeps an end-of-file flag that is set as soon as a look at the
// input finds nothing more; a step that begins with it set fails with
// "read start", a destination reached with it set with "list in".
//
// With an observer (read_observer.hpp) it also tells where every step and
// item lay. The loop is compiled twice, with and without the telling, so
// that reading without an observer pays one branch per step for it.

#include <cstdint>
#include <rate/byte_source.hpp>
#include <rate/read_failure.hpp>
#include <rate/read_observer.hpp>

#include "number_scanner.hpp"

namespace rate {

class FreeFormatReader {
public:
    explicit FreeFormatReader(ByteSource& source, ReadObserver* observer = nullptr) noexcept
        : in_(source), observer_(observer) {}

    // Reads one step into dest[0], ..., dest[count - 1]; a count of 0 consumes
    // one line. Destinations that get no value keep theirs. After a failure
    // the reader must not be used again.
    [[nodiscard]] ReadFailure read_step(double* dest, int count) noexcept {
        if (observer_ == nullptr) [[likely]]
            return read_step_as<false>(dest, count);
        return read_observed_step(dest, count);
    }

    // Where the failure was found: the first byte of the offending item (or
    // of a lone CR), the byte that may not follow a number, or the end of the
    // input; as a line and column, and as an offset.
    [[nodiscard]] TextPosition failure_position() const noexcept {
        return position_of(failure_offset_);
    }
    [[nodiscard]] std::int64_t failure_offset() const noexcept { return failure_offset_; }
    // Bytes taken so far: after a step, where the next one begins.
    [[nodiscard]] std::int64_t offset() const noexcept { return in_.offset(); }
    // errno value of a read_error failure.
    [[nodiscard]] int system_error() const noexcept { return in_.error(); }

private:
    struct Item {
        double value = 0.0;
        bool null = false;
        bool counted = false;    // a repeat form: a count and an asterisk
        std::int64_t count = 1;  // destinations the item fills
    };

    // What the observed loop has seen of the current step. Its latest item
    // is told only once the next begins or the step ends, when whether a
    // comma after it is its separator is known.
    struct Seen {
        ItemExtent item;
        bool item_open = false;
        std::int64_t slash = -1;
        std::int64_t rest = -1;
    };

    // Results of skip_blanks_and_line_ends() that are not a byte.
    static constexpr int end_of_input = ChunkCursor::end_of_input;
    static constexpr int lone_cr = -2;

    // Items never span lines, so the offset alone places a failure.
    [[nodiscard]] TextPosition position_of(std::int64_t offset) const noexcept {
        return {line_, offset - line_start_ + 1};
    }
    void start_line() noexcept {
        ++line_;
        line_start_ = in_.offset();
    }

    template <bool observed>
    ReadFailure read_step_as(double* dest, int count) noexcept;
    [[gnu::noinline]] ReadFailure read_observed_step(double* dest, int count) noexcept;
    void begin_item(std::int64_t begin, std::int64_t end, int first, int count, ItemKind kind,
                    std::int64_t dropped = 0) noexcept;
    void find_rest(bool owes_repetitions) noexcept;

    int skip_blanks() noexcept;
    [[gnu::noinline]] int skip_blanks_slowly() noexcept;
    int skip_blanks_and_line_ends() noexcept;
    bool at_line_end() noexcept;
    void skip_rest_of_line() noexcept;
    int repeat_fields(double* dest, int i, int count, std::ptrdiff_t length) noexcept;
    [[gnu::noinline]] ReadFailure finish_item(NumberToken& t, std::int64_t start,
                                              Item& item) noexcept;
    ReadFailure fail(ReadFailure failure, std::int64_t where) noexcept;

    ChunkCursor in_;
    NumberToken token_;  // the latest number, kept for the next scan
    std::int64_t line_ = 1;
    std::int64_t line_start_ = 0;  // offset of the current line's first byte
    std::int64_t lone_cr_offset_ = 0;
    std::int64_t failure_offset_ = 0;
    ReadObserver* observer_;
    std::int64_t steps_observed_ = 0;
    Seen seen_;
};

}  // namespace rate
