#include "step_scan.hpp"

#include <algorithm>
#include <limits>

namespace rate::inspect {

namespace {

bool is_blank(int c) {
    return c == ' ' || c == '\t';
}
bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

constexpr int max_count_digits = 40;
constexpr int max_exponent_digits = 8;  // 99,999,999 at most

}  // namespace

bool StepScanner::line_end_at(std::int64_t offset) const noexcept {
    return at(offset) == '\n' || (at(offset) == '\r' && at(offset + 1) == '\n');
}

// [sign] digits [. digits] [exponent], the exponent only after a digit.
// `offset` moves past it; false for an exponent the reader refuses.
bool StepScanner::lex_number(std::int64_t& offset, bool& any_digit) const noexcept {
    std::int64_t p = offset;
    if (at(p) == '+' || at(p) == '-') ++p;
    any_digit = false;
    while (is_digit(at(p))) {
        any_digit = true;
        ++p;
    }
    if (at(p) == '.') {
        ++p;
        while (is_digit(at(p))) {
            any_digit = true;
            ++p;
        }
    }
    // The letter form of an exponent needs a digit before it; the sign form
    // does not.
    const int c = at(p);
    const bool letter = any_digit && (c == 'E' || c == 'e' || c == 'D' || c == 'd');
    if (letter || c == '+' || c == '-') {
        ++p;
        if (letter && (at(p) == '+' || at(p) == '-')) ++p;
        if (!is_digit(at(p))) return false;
        while (at(p) == '0')
            ++p;
        int significant = 0;
        for (; is_digit(at(p)); ++p)
            ++significant;
        if (significant > max_exponent_digits) return false;
    }
    // The reader refuses a byte outside ASCII right after a number.
    if (any_digit && at(p) >= 0x80) return false;
    offset = p;
    return true;
}

bool StepScanner::lex_item(std::int64_t offset, Lexed& item) const noexcept {
    // A repeat count: digits (a plus sign tolerated) and an asterisk.
    std::int64_t p = offset;
    if (at(p) == '+') ++p;
    const std::int64_t digits = p;
    while (is_digit(at(p)))
        ++p;
    if (at(p) == '*' && p > digits) {
        std::int64_t q = digits;
        while (at(q) == '0')
            ++q;
        if (q == p || p - q > max_count_digits) return false;
        std::int64_t count = 0;
        for (; q < p; ++q) {
            // Beyond any step's length, a count only means "the rest of it".
            count = std::min<std::int64_t>(count * 10 + (at(q) - '0'),
                                           std::numeric_limits<std::int32_t>::max());
        }
        ++p;
        const int c = at(p);
        if (is_blank(c) || c == ',' || c == '/' || line_end_at(p)) {
            item = {p, count, false};
            return true;
        }
        bool any_digit = false;
        if (!lex_number(p, any_digit)) return false;
        const int after = at(p);
        if (!any_digit && !(after == ',' || after == '/' || is_blank(after) || line_end_at(p))) {
            return false;
        }
        item = {p, count, any_digit};
        return true;
    }
    if (at(offset) == '-' && at(offset + 1) >= 0 && is_digit(at(offset + 1))) {
        // A minus sign before a count is refused; before a number it is a sign.
        std::int64_t q = offset + 1;
        while (is_digit(at(q)))
            ++q;
        if (at(q) == '*') return false;
    }
    p = offset;
    bool any_digit = false;
    if (!lex_number(p, any_digit)) return false;
    if (!any_digit && at(p) != ',' && at(p) != '/') return false;
    item = {p, 1, any_digit};
    return true;
}

void StepScanner::skip_line() noexcept {
    const std::size_t lf = text_.find('\n', static_cast<std::size_t>(pos_));
    if (lf == std::string_view::npos) {
        pos_ = static_cast<std::int64_t>(text_.size());
        end_seen_ = true;
    } else {
        pos_ = static_cast<std::int64_t>(lf + 1);
    }
}

StepScanner::Status StepScanner::next(int count, ScanStep& step, std::vector<ScanItem>& items) {
    items.clear();
    if (end_seen_) return Status::end_of_text;
    step = ScanStep{};
    step.begin = pos_;
    step.last_line = pos_;
    int filled = 0;
    std::int64_t owed = 0;  // repetitions of the last item beyond the step
    while (filled < count) {
        for (;;) {
            const int c = at(pos_);
            if (is_blank(c)) {
                ++pos_;
            } else if (c == '\n' || line_end_at(pos_)) {
                pos_ += c == '\n' ? 1 : 2;
                step.last_line = pos_;
            } else {
                break;
            }
        }
        const int c = at(pos_);
        if (c < 0) {
            end_seen_ = true;
            return Status::end_of_text;
        }
        if (c == ',') {
            items.push_back({pos_, pos_ + 1, filled, 1, false});
            ++filled;
            step.last_end = ++pos_;
            continue;
        }
        if (c == '/') {
            step.slash = true;
            step.last_end = ++pos_;
            break;
        }
        Lexed lexed{};
        if (!lex_item(pos_, lexed)) return Status::lost;
        const int fills = static_cast<int>(std::min<std::int64_t>(lexed.count, count - filled));
        items.push_back({pos_, lexed.end, filled, fills, lexed.number});
        filled += fills;
        owed = lexed.count - fills;
        step.last_end = pos_ = lexed.end;
        // A comma after the item is its separator, unless repetitions of it
        // are still owed: then it is left to the rest of the line.
        while (is_blank(at(pos_)))
            ++pos_;
        // The reader has looked past the end of the text, and it checks for
        // that before each repetition it still owes within the step.
        if (at(pos_) < 0 && fills > 1) {
            end_seen_ = true;
            return Status::end_of_text;
        }
        if (at(pos_) == ',' && owed == 0) ++pos_;
    }
    if (count > 0 && !step.slash) {
        std::int64_t p = pos_;
        while (is_blank(at(p)))
            ++p;
        if (owed > 0 && at(p) == ',') {
            ++p;
            while (is_blank(at(p)))
                ++p;
        }
        if (at(p) >= 0 && !line_end_at(p)) step.rest = p;
    }
    skip_line();
    step.end = pos_;
    return Status::step;
}

}  // namespace rate::inspect
