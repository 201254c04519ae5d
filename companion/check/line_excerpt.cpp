#include "check/line_excerpt.hpp"

namespace rate::inspect {

LineExcerpt excerpt_of(std::string_view line_text, std::int64_t column, std::int64_t width) {
    // Most of the room goes before the column: what led up to the failure.
    const std::int64_t first = column - width * 3 / 4 > 1 ? column - width * 3 / 4 : 1;
    const auto length = static_cast<std::int64_t>(line_text.size());
    LineExcerpt excerpt{{}, first, first > 1, length > first + width - 1};
    if (first <= length) {
        excerpt.text =
            line_text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(width));
    }
    return excerpt;
}

}  // namespace rate::inspect
