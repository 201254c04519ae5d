#pragma once
// Where the reader's read steps and items lie in the text of a rate file.
//
// The library says where a read failed, but not where a read that succeeded
// put each step, and the warnings of `check` need that: the text a step
// discarded, two numbers that touch, the place of a value. Until the reader
// reports it, this follows the reader's grammar over the raw bytes (items
// and their separators, repeat counts, nulls, slashes, the rest of a line
// discarded) for extents only: it converts nothing, the values come from
// the library's grid. Its result is checked against the library's own
// reading before anything is said from it (warnings.cpp).
//
//     " 1.5 2 3*4, 7 junk\n"  as a step of 6 values:
//         items "1.5" (value 1), "2" (2), "3*4" (3 to 5), "7" (6);
//         the comma after "3*4" is its separator; "junk" is discarded.

#include <cstdint>
#include <string_view>
#include <vector>

namespace rate::inspect {

struct ScanItem {
    std::int64_t begin;  // offset of its first byte
    std::int64_t end;    // one past its last byte
    int first;           // the first destination it fills, 0-based within the step
    int count;           // destinations it fills within the step
    bool number;         // holds a number; else a null, nulls or a lone comma
};

struct ScanStep {
    std::int64_t begin = 0;      // offset of the step's first line
    std::int64_t end = 0;        // one past its line end: where the next step begins
    std::int64_t last_line = 0;  // offset of the line it ended on
    std::int64_t last_end = 0;   // one past its last item, or its slash
    std::int64_t rest = -1;      // first byte other than a blank of the text it discarded
    bool slash = false;          // a slash ended it
};

class StepScanner {
public:
    explicit StepScanner(std::string_view text, std::int64_t offset = 0) noexcept
        : text_(text), pos_(offset) {}

    enum class Status {
        step,         // one step followed
        end_of_text,  // the text ends before the step is complete
        lost,         // the text does not read the way this follows it
    };
    // One step of `count` values (0: a line consumed unread) from where the
    // last ended; `items` receives its items.
    Status next(int count, ScanStep& step, std::vector<ScanItem>& items);
    [[nodiscard]] std::int64_t offset() const noexcept { return pos_; }

private:
    struct Lexed {
        std::int64_t end;
        std::int64_t count;
        bool number;
    };
    [[nodiscard]] int at(std::int64_t offset) const noexcept {
        return offset < static_cast<std::int64_t>(text_.size())
                   ? static_cast<unsigned char>(text_[static_cast<std::size_t>(offset)])
                   : -1;
    }
    [[nodiscard]] bool line_end_at(std::int64_t offset) const noexcept;
    [[nodiscard]] bool lex_item(std::int64_t offset, Lexed& item) const noexcept;
    [[nodiscard]] bool lex_number(std::int64_t& offset, bool& any_digit) const noexcept;
    void skip_line() noexcept;

    std::string_view text_;
    std::int64_t pos_;
    bool end_seen_ = false;  // a line ran into the end of the text
};

}  // namespace rate::inspect
