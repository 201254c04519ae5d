#pragma once
// The part of one line of a file around a column, for showing where a read
// failed. Lines may be of any length, so only a window of it is kept.

#include <cstdint>
#include <string>
#include <string_view>

namespace rate::inspect {

struct LineExcerpt {
    std::string text;           // the bytes kept, line end excluded
    std::int64_t first_column;  // column of text[0], 1-based
    bool cut_before;            // the line goes on before the excerpt
    bool cut_after;             // ... and after it
};

// Up to `width` bytes of `line_text` (one line, line end excluded), the whole
// line when it fits, else with `column` three quarters of the way in.
LineExcerpt excerpt_of(std::string_view line_text, std::int64_t column, std::int64_t width = 160);

}  // namespace rate::inspect
