/*
 * Builds the pieces of a compiler-style diagnostic. reading_context names the subfault and read
 * step where reading stopped, and show_line prints a line excerpt with a caret under one column.
 * TextLines maps byte offsets of a whole text to 1-based lines and columns and returns a line's
 * bytes. A caller turns an offset into a position with TextLines, takes that line, cuts it with
 * excerpt_of and passes the excerpt to show_line.
 */
#include "check/diagnostic.hpp"

#include <algorithm>
#include <rate/rate_file_reader.hpp>

#include "model/text_format.hpp"

namespace rate::inspect {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

// Subfaults are numbered from 1, row by row: with nl 43, row W 2, column L 3 is subfault 46.
std::string reading_context(std::int32_t iw, std::int32_t il, int step, GridShape shape) {
    const std::int64_t subfault = static_cast<std::int64_t>(iw - 1) * shape.nl + il;
    std::string out =
        format("reading row W %d, column L %d (subfault %lld of %lld), read step %d of %d: ", iw,
               il, static_cast<long long>(subfault), static_cast<long long>(shape.nw) * shape.nl,
               step, steps_per_block);
    const StepLayout layout = step_layout(step);
    // A step that fills no destination still consumes a line, so it gets its own wording.
    if (layout.count == 0) {
        out += "a line consumed unread";
    } else {
        // The noun is "samples" when the destination's name starts with "slp", and "values"
        // otherwise; first 1 with count 10 prints "1 to 10".
        append(out, "%.*s %s %d to %d", static_cast<int>(layout.destination.size()),
               layout.destination.data(),
               layout.destination.starts_with("slp") ? "samples" : "values", layout.first,
               layout.first + layout.count - 1);
    }
    return out;
}

// A cut line is cut at a blank near the cut, so that no number is shown in
// part.
std::string show_line(const LineExcerpt& excerpt, std::int64_t line, std::int64_t column) {
    const std::string& raw = excerpt.text;
    constexpr std::size_t reach = 24;
    // Clamped to 0, so a column left of the excerpt puts the caret on its first byte.
    const auto caret_index =
        static_cast<std::size_t>(std::max<std::int64_t>(column - excerpt.first_column, 0));
    std::size_t begin = 0;
    std::size_t end = raw.size();
    // The search stops at the caret's byte, so that byte is never cut away; the blank found is
    // kept, so "..." is followed by a separator.
    if (excerpt.cut_before) {
        for (std::size_t i = 0; i < std::min({reach, raw.size(), caret_index}); ++i) {
            if (is_blank(raw[i])) {
                begin = i;
                break;
            }
        }
    }
    // Scans back over at most the last 24 bytes and stays above caret_index + 1, so the caret's
    // byte stays in; the blank and everything after it are dropped.
    if (excerpt.cut_after) {
        for (std::size_t i = raw.size();
             i > 0 && i > raw.size() - std::min(reach, raw.size()) && i > caret_index + 1; --i) {
            if (is_blank(raw[i - 1])) {
                end = i - 1;
                break;
            }
        }
    }
    std::string text = excerpt.cut_before ? "..." : "";
    // Three spaces match the leading "...". With begin 5 and caret_index 8, the caret line gets 3
    // + 3 spaces before '^'.
    std::string caret = excerpt.cut_before ? "   " : "";
    for (std::size_t i = begin; i < end; ++i) {
        const auto c = static_cast<unsigned char>(raw[i]);
        // Each byte outside printable ASCII except tab becomes one '?', so a multi-byte character
        // shows as several.
        text += c == '\t' || (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    if (excerpt.cut_after) text += "...";
    for (std::size_t i = begin; i < caret_index; ++i) {
        // Past the text, the caret stands where the input ends.
        caret += i < raw.size() && raw[i] == '\t' ? '\t' : ' ';
    }
    caret += '^';
    const std::string number = format("%lld", static_cast<long long>(line));
    // A blank gutter as wide as the line number keeps the two bars aligned.
    const std::string gutter(number.size(), ' ');
    return format("    %s | %s\n    %s | %s\n", number.c_str(), text.c_str(), gutter.c_str(),
                  caret.c_str());
}

TextLines::TextLines(std::string_view text) : text_(text) {
    starts_.push_back(0);
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         at = text.find('\n', at + 1)) {
        starts_.push_back(static_cast<std::int64_t>(at + 1));
    }
}

TextPosition TextLines::position(std::int64_t offset) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    const auto line = after - starts_.begin();  // at least 1: starts_[0] is 0
    return {line, offset - starts_[static_cast<std::size_t>(line - 1)] + 1};
}

std::string_view TextLines::line(std::int64_t line) const {
    // An out-of-range line number gives an empty view.
    if (line < 1 || line > static_cast<std::int64_t>(starts_.size())) return {};
    const auto begin = static_cast<std::size_t>(starts_[static_cast<std::size_t>(line - 1)]);
    // A line other than the last ends at its LF, one byte before the next start.
    std::size_t end = line < static_cast<std::int64_t>(starts_.size())
                          ? static_cast<std::size_t>(starts_[static_cast<std::size_t>(line)]) - 1
                          : text_.size();
    // Only a CR before that LF is dropped; a CR ending the last line stays.
    if (end > begin && end < text_.size() && text_[end - 1] == '\r') --end;
    return text_.substr(begin, end - begin);
}

}  // namespace rate::inspect
