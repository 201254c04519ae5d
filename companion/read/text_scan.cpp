/*
 * Splits a text held in memory into blank-separated words with their line and column, or into
 * whole lines, and reads words as numbers. TextScan keeps a cursor, the start of the current line
 * and the line count. next_on_line never passes an LF, and skip_line is the only step that counts
 * a new line. LineScan keeps its own cursor and does not use TextScan. number_of and
 * whole_number_of parse a single word and stay silent on failure.
 */
#include "read/text_scan.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace rate::inspect {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

void TextScan::skip_blanks() {
    while (at_ < text_.size() && is_blank(text_[at_]))
        ++at_;
}

// The column is 1-based and counted from the line's start, so "PLANE 1" gives "1" at column 7; '#'
// is an ordinary character here.
std::optional<Token> TextScan::next_on_line() {
    skip_blanks();
    if (at_ >= text_.size() || text_[at_] == '\n') return std::nullopt;
    const std::size_t begin = at_;
    while (at_ < text_.size() && text_[at_] != '\n' && !is_blank(text_[at_]))
        ++at_;
    return Token{text_.substr(begin, at_ - begin), line_,
                 static_cast<std::int64_t>(begin - line_start_) + 1};
}

// Each line with no word left is skipped, so nothing is returned only at the end of the text.
std::optional<Token> TextScan::next() {
    for (;;) {
        if (std::optional<Token> word = next_on_line()) return word;
        if (at_ >= text_.size()) return std::nullopt;
        skip_line();
    }
}

void TextScan::skip_line() {
    while (at_ < text_.size() && text_[at_] != '\n')
        ++at_;
    if (at_ < text_.size()) {
        ++at_;
        line_start_ = at_;
        ++line_;
    }
}

std::optional<std::string_view> LineScan::next() {
    if (at_ >= text_.size()) return std::nullopt;
    // Without a further LF, find gives npos, which is clamped to the end; at_ then passes the end,
    // and "a\n" yields just "a", while "\n\n" yields two empty lines.
    const std::size_t end = std::min(text_.find('\n', at_), text_.size());
    std::string_view line = text_.substr(at_, end - at_);
    if (line.ends_with('\r')) line.remove_suffix(1);
    at_ = end + 1;
    ++number_;
    return line;
}

std::optional<double> number_of(std::string_view word) noexcept {
    // from_chars refuses a leading '+', so it is dropped before parsing.
    if (word.starts_with('+')) word.remove_prefix(1);
    const std::size_t lead = word.starts_with('-') ? 1 : 0;
    if (word.size() <= lead) return std::nullopt;
    // from_chars would read "inf" and "nan"; no writer means them.
    const char c = word[lead];
    if (!(c == '.' || (c >= '0' && c <= '9'))) return std::nullopt;
    double value = 0.0;
    const char* end = word.data() + word.size();
    const auto [stop, ec] = std::from_chars(word.data(), end, value);
    // Any text left over ("1.5x") is refused, and so is a value out of range.
    if (ec != std::errc{} || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::int64_t> whole_number_of(std::string_view word) noexcept {
    const std::optional<double> value = number_of(word);
    // Below 2^53 every whole double is exact and fits an int64: "43.0" gives 43, "43.5" nothing.
    if (!value || *value != std::floor(*value) || std::fabs(*value) > 9.0e15) return std::nullopt;
    return static_cast<std::int64_t>(*value);
}

}  // namespace rate::inspect
