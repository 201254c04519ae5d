#pragma once
// The rate file: for every subfault, rows W outer and columns L inner, one
// block of 14 read steps, each beginning on a new line:
//
//     step  1   5 values   a1(1..5)
//     step  2   5 values   a2(1..5)
//     steps 3-7            slp35 samples 1-10, 11-20, 21-30, 31-40, 41-49
//     steps 8-9            one line each, consumed unread
//     steps 10-14          slp125 samples 1-10, ..., 41-49
//
// Text after the last block is never looked at.

#include <cstdint>
#include <string_view>

#include "byte_source.hpp"
#include "grid.hpp"
#include "read_failure.hpp"
#include "read_observer.hpp"

namespace rate {

inline constexpr int steps_per_block = 14;

struct RateReadResult {
    ReadFailure failure = ReadFailure::none;
    int system_error = 0;     // errno value of a read_error
    TextPosition position{};  // where the failure was found
    std::int32_t iw = 0;      // the subfault being read when it failed
    std::int32_t il = 0;
    int step = 0;  // 1 to 14

    [[nodiscard]] bool ok() const noexcept { return failure == ReadFailure::none; }
};

// What read step `step` (1 to 14) of a block fills: `count` values of
// `destination` from value or sample `first` on. Steps 8 and 9 fill nothing;
// their destination is empty. From the table the reader itself follows.
struct StepLayout {
    std::string_view destination;  // "a1", "a2", "slp35", "slp125" or ""
    std::int32_t first;
    int count;
};
StepLayout step_layout(int step) noexcept;

// Fills a1, a2, slp35 and slp125 of every subfault of the grid's shape from
// `source`. Stops at the first failure, leaving what was read so far. An
// observer is told where each step and item lay (read_observer.hpp).
RateReadResult read_rate_file(ByteSource& source, Grid& grid,
                              ReadObserver* observer = nullptr) noexcept;

// How many whole subfault blocks `source` holds, read one after another as
// read_rate_file reads them (the text after a grid's last block, say, for
// the grid shapes a file would fit), and what follows the last of them.
struct BlockCount {
    std::int64_t whole = 0;
    enum class Rest : unsigned char {
        none,             // nothing but blanks and line ends
        part_of_a_block,  // the input ends inside the next block
        unreadable,       // the next block fails otherwise: a malformed item, a failed read
    } rest = Rest::none;
};
BlockCount count_blocks(ByteSource& source) noexcept;

}  // namespace rate
