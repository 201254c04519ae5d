#include "line_excerpt.hpp"

#include <cstdio>
#include <memory>

namespace rate::inspect {

std::optional<LineExcerpt> excerpt_line(const char* path, std::int64_t line, std::int64_t column,
                                        std::int64_t width) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), std::fclose);
    if (!file) return std::nullopt;
    // Most of the room goes before the column: what led up to the failure.
    const std::int64_t first = column - width * 3 / 4 > 1 ? column - width * 3 / 4 : 1;
    const std::int64_t last = first + width - 1;
    LineExcerpt excerpt{{}, first, first > 1, false};
    std::int64_t current_line = 1;
    std::int64_t current_column = 1;
    bool previous_cr = false;
    // Ends the excerpt at a line of `length` bytes, line end excluded.
    auto finish = [&](std::int64_t length) {
        const std::int64_t kept = length - first + 1;
        if (kept < static_cast<std::int64_t>(excerpt.text.size())) {
            excerpt.text.resize(kept > 0 ? static_cast<std::size_t>(kept) : 0);
        }
        excerpt.cut_after = length > last;
        return excerpt;
    };
    char buffer[64 * 1024];
    for (std::size_t size; (size = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
        for (std::size_t i = 0; i < size; ++i) {
            const char c = buffer[i];
            if (c == '\n') {
                if (current_line == line) return finish(current_column - 1 - (previous_cr ? 1 : 0));
                ++current_line;
                current_column = 1;
                previous_cr = false;
                continue;
            }
            if (current_line == line && current_column >= first && current_column <= last) {
                excerpt.text.push_back(c);
            }
            previous_cr = c == '\r';
            ++current_column;
        }
    }
    // The last line of a file that ends without a line end, or the empty line
    // after the final line end: where the input ends.
    if (current_line != line) return std::nullopt;
    return finish(current_column - 1);
}

LineExcerpt excerpt_of(std::string_view line_text, std::int64_t column, std::int64_t width) {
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
