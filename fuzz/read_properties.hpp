#pragma once
// Properties every read of a rate file must have, whatever the bytes:
//
// - it fills the grid or stops with one of the reader's report kinds, at a
//   subfault, step and text position that exist;
// - nothing outside the grid in use is written, and no value is a NaN;
// - the same bytes in chunks of any size read the same;
// - the same bytes with CR LF line ends read the same as with LF;
// - a grid that was read, written back one step per line, reads back to the
//   same bits, and text after the last block changes nothing;
// - an observer changes nothing, and what it is told (AccountCheck below)
//   holds, is the same in one chunk and in the first of the chunk sizes,
//   and ends with the last step or at the failure's line and column.
//
// A property that does not hold aborts with a message, which is what the
// fuzzer saves as a crash and what fails a replayed regression input.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <rate/grid.hpp>
#include <rate/read_observer.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace rate::fuzz {

struct CheckOptions {
    GridShape shape;
    // Chunk sizes to compare with the whole text in one chunk; 0 ends the list.
    std::size_t chunk_sizes[6];
    // Whether to check an observer's account too. It doubles a full grid's
    // cost, and tells nothing there that a small grid's does not.
    bool account = false;
};

void check_read_properties(std::string_view text, const CheckOptions& options);

// Drives the free-format reader step by step into buffers of exactly the
// step's size, so that AddressSanitizer sees any write past a step.
void check_exact_steps(std::string_view text);

// "LF" becomes "CR LF" where no CR precedes it already.
std::string with_crlf(std::string_view text);
// The same into `out`, whose memory is reused.
void with_crlf(std::string_view text, std::string& out);

// What any observer of a reading of `text` must be told, checked as it
// comes: items that follow one another in the text and fill the
// destinations in order, each number's own bytes reading as its values,
// steps that begin where the one before ended, filled unless a slash ends
// them, with their discarded text after what they read, on their line.
// With `zeroed` destinations (all +0.0 before the reading) nulls and what a
// slash leaves must stay +0.0. A digest of every field told, to compare
// readings.
class AccountCheck final : public ReadObserver {
public:
    AccountCheck(std::string_view text, bool zeroed) : text_(text), zeroed_(zeroed) {}

    void item(const ItemExtent& item) noexcept override;
    void step_ends(const StepExtent& step) noexcept override;
    void reading_ends(std::int64_t offset) noexcept override;

    std::vector<std::string> broken;  // the properties that did not hold
    std::uint64_t digest = 0;
    std::int64_t end = -1;  // where the reading ended, and its last step
    std::int64_t last_step_end = 0;

private:
    void take(std::initializer_list<std::int64_t> fields) noexcept;
    void expect(bool holds, const char* property) noexcept;

    std::string_view text_;
    bool zeroed_;
    std::vector<ItemExtent> items_;  // of the current step
    std::int64_t steps_ = 0;
    std::int64_t step_begin_ = 0;
    std::int64_t next_byte_ = 0;
    int filled_ = 0;
};

}  // namespace rate::fuzz
