#pragma once
// The pieces of a diagnostic in the form compilers use, shared by the errors
// and the warnings of `check`:
//
//     bad.dat:3:8: invalid number: incomprehensible list input
//       reading row W 1, column L 1 (subfault 1 of 946), read step 3 of 14: slp35 samples 1 to 10
//         3 |  0 0 0 x1 0 0 0 0 0 0
//           |        ^

#include <cstdint>
#include <rate/grid.hpp>
#include <rate/read_failure.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "check/line_excerpt.hpp"

namespace rate::inspect {

// "reading row W 1, column L 1 (subfault 1 of 946), read step 3 of 14: slp35 samples 1 to 10"
std::string reading_context(std::int32_t iw, std::int32_t il, int step, GridShape shape);

// The line with a caret under `column`, each after a gutter with the line's
// number. Control bytes show as '?' so that the caret keeps its place.
std::string show_line(const LineExcerpt& excerpt, std::int64_t line, std::int64_t column);

// Line and column of the bytes of a text in memory; a line ends at LF, and
// a CR before the LF belongs to the line end, as the reader counts them.
class TextLines {
public:
    explicit TextLines(std::string_view text);
    [[nodiscard]] TextPosition position(std::int64_t offset) const;
    // Line `line` (1-based), line end excluded.
    [[nodiscard]] std::string_view line(std::int64_t line) const;
    // The empty line after a final line end counts.
    [[nodiscard]] std::int64_t count() const { return static_cast<std::int64_t>(starts_.size()); }

private:
    std::string_view text_;
    std::vector<std::int64_t> starts_;  // offset of each line's first byte
};

}  // namespace rate::inspect
