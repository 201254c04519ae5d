#pragma once
// What `check` says about a file the converter accepts, where the letter of
// its rules is probably not what the file's author meant. Each warning
// points at a byte of the file, in the form compilers use:
//
//     model.dat:5001:97: warning: the step's last value is 5.4935846; 'R-01' after it is discarded
//       reading row W 9, column L 14 (subfault 358 of 946), read step 3 of 14: slp35 samples 1 to
//       10
//         5001 |   ...  7.6088329E-01  5.4935846R-01
//              |                                ^

#include <array>
#include <cstdint>
#include <rate/grid.hpp>
#include <rate/rate_file_reader.hpp>
#include <rate/read_observer.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace rate::inspect {

enum class WarningKind : unsigned char {
    // The file begins with the UTF-8 byte-order mark, which the reader takes
    // for text.
    byte_order_mark,
    // A step discarded text other than blanks after its last value (a slash
    // ends a step on purpose; what follows one is not counted).
    discarded_text,
    // Two numbers without a separator between them, read as two values:
    // "2..8", "1.5-2.0".
    touching_numbers,
    // A word like "1,5": a decimal comma, which the reader takes for a
    // separator between two values.
    decimal_comma,
    // A repeat form with more repetitions than the step has values left
    // ("12*0" where 10 are left): the others are dropped, not carried on.
    dropped_repetitions,
    // Text after the last subfault of the grid, never read.
    unread_text,
    // s35 < 0 in a window: the tables' one-argument arctangent gives a rake
    // 180 degrees from the direction the slip points in.
    folded_rake,
    // s35 = 0 and s125 != 0 in a window: the tables write a rake of 90, 35
    // degrees from the direction the slip points in (145 when s125 < 0).
    rake_of_zero_s35,
    // A slip or rake the tables write as asterisks, or that is not finite.
    unwritable_value,
    // A window's slip that is not finite, for the commands whose outputs are
    // not the tables.
    non_finite_slip,
};

struct Warning {
    WarningKind kind;
    std::int64_t offset;  // the byte it points at, -1 for none
    std::string message;
    std::string context;             // what was being read there; may be empty
    std::vector<std::string> notes;  // lines after the excerpt
};

// What a step of the reading showed that deserves a warning, kept as bytes
// and values while the reader runs (its observer must not throw) and put
// into words after.
struct Finding {
    WarningKind kind;
    std::int64_t step_index;  // in the reading
    ItemExtent a;             // the item it is about
    ItemExtent b;             // the item after it, for two items
    std::int64_t rest;        // the text discarded, for the step's last item
    double a_value;           // a's last value
    double b_value;           // b's first value
};

// What one watched reading of the text kept for the warnings: the first
// few findings of each kind and how many more, where each subfault's block
// began (to find a value's bytes again by reading its block alone), and
// where the reading ended.
struct ReadingRecord {
    std::vector<Finding> findings;
    std::array<std::int64_t, static_cast<std::size_t>(WarningKind::non_finite_slip) + 1> more{};
    std::vector<std::int64_t> block_begins;
    std::int64_t end = -1;
};

// The one reading of a rate file's text into `grid`, watched: the
// converter's reading (the grid, or where and why it failed) and the record.
struct WatchedRead {
    RateReadResult result;
    ReadingRecord record;
};
WatchedRead read_watching(std::string_view text, Grid& grid);

// The warnings about a text that read: `text`, its `grid` and `record` from
// read_watching. `about_the_tables`: also those about the values the
// converter's tables write (folded rakes, asterisks: for the commands whose
// output is the tables); else that a slip is not finite. In the order of
// the file.
std::vector<Warning> find_warnings(std::string_view text, const Grid& grid,
                                   const ReadingRecord& record, bool about_the_tables);

// What the bytes alone tell before any reading, for a file that the reader
// refuses too: the byte-order mark.
std::vector<Warning> warnings_before_reading(std::string_view text);

// FILE:LINE:COLUMN: warning: ..., the context, the line with a caret, notes.
std::string render_warnings(std::string_view path, std::string_view text,
                            const std::vector<Warning>& warnings);

bool has_byte_order_mark(std::string_view text) noexcept;

// What may explain a failed read: a byte-order mark where it failed, or an
// end of the file that comes where another grid would end it. One line each.
std::vector<std::string> failure_hints(std::string_view text, const RateReadResult& read,
                                       GridShape shape);

}  // namespace rate::inspect
