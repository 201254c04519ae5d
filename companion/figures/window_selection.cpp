/*
 * Turns a window choice typed as "A", "A-B" or "A-B:S" into a WindowSelection checked against a
 * window count, lists the windows a selection covers, and picks a selection from the windows that
 * slip when none is given. The parse reads one number with scan_number, which moves a shared
 * position forward, and checks it before looking at the separator that follows. The first fault
 * therefore ends the parse, with its kind and the byte offset where it lies. selected_windows and
 * default_window_selection both work on the first, last and step that a parse or the default
 * produces.
 */
#include "figures/window_selection.hpp"

namespace rate::inspect {

namespace {

// found is set by the first digit read; once too_large is set, value stops changing and is no
// longer the number written.
struct Number {
    bool found = false;
    bool too_large = false;
    std::int64_t value = 0;
};

// Digits from `pos`, which moves past them. Values beyond int32 are only
// remembered as too large, so a long run of digits cannot overflow.
Number scan_number(std::string_view text, std::size_t& pos) {
    Number n;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        n.found = true;
        // A value stops growing at the first digit that takes it past INT32_MAX, so with eleven
        // nines the value kept is 9999999999, which is ten nines, and too_large is set.
        if (!n.too_large) {
            n.value = n.value * 10 + (text[pos] - '0');
            if (n.value > INT32_MAX) n.too_large = true;
        }
        ++pos;
    }
    return n;
}

// A failed parse carries no selection, only the error and the offset of the number or character it
// concerns.
SelectionParse fail(SelectionError error, std::size_t position) {
    return {std::nullopt, error, position};
}

}  // namespace

SelectionParse parse_window_selection(std::string_view text, std::int32_t window_count) {
    if (text.empty()) return fail(SelectionError::empty, 0);
    std::size_t pos = 0;
    // Gives back an error for a missing or out-of-range number, and nothing for a valid window.
    // `start` is where the number began, so "0-5" is out_of_range at 0 and "3-x" is expected_digit
    // at 2.
    auto window = [&](std::size_t start, const Number& n) -> std::optional<SelectionParse> {
        if (!n.found) return fail(SelectionError::expected_digit, start);
        // With a window_count of 0 or less, every number is refused here.
        if (n.too_large || n.value < 1 || n.value > window_count)
            return fail(SelectionError::out_of_range, start);
        return std::nullopt;
    };

    const std::size_t first_at = pos;
    const Number first = scan_number(text, pos);
    if (auto bad = window(first_at, first)) return *bad;
    WindowSelection s{static_cast<std::int32_t>(first.value),
                      static_cast<std::int32_t>(first.value), 1};
    // "A" alone selects from A to A in steps of 1.
    if (pos == text.size()) return {s, SelectionError::none, 0};
    if (text[pos] != '-') return fail(SelectionError::expected_dash, pos);
    ++pos;

    const std::size_t last_at = pos;
    const Number last = scan_number(text, pos);
    if (auto bad = window(last_at, last)) return *bad;
    s.last = static_cast<std::int32_t>(last.value);
    // The error points at B: "12-5" fails at offset 3.
    if (s.last < s.first) return fail(SelectionError::last_before_first, last_at);
    if (pos == text.size()) return {s, SelectionError::none, 0};
    if (text[pos] != ':') return fail(SelectionError::expected_colon, pos);
    ++pos;

    const std::size_t step_at = pos;
    const Number step = scan_number(text, pos);
    // The step is not bounded by window_count; only a missing step or a step of zero is refused.
    if (!step.found) return fail(SelectionError::expected_digit, step_at);
    if (step.value == 0) return fail(SelectionError::zero_step, step_at);
    if (pos != text.size()) return fail(SelectionError::trailing, pos);
    // A step longer than the range still selects A alone.
    s.step = step.too_large ? INT32_MAX : static_cast<std::int32_t>(step.value);
    return {s, SelectionError::none, 0};
}

const char* describe(SelectionError error) noexcept {
    switch (error) {
        case SelectionError::none:
            return "no error";
        case SelectionError::empty:
            return "no windows given";
        case SelectionError::expected_digit:
            return "expected a window number";
        case SelectionError::expected_dash:
            return "expected '-' after the first window";
        case SelectionError::expected_colon:
            return "expected ':' and a step after the last window";
        case SelectionError::trailing:
            return "unexpected text after the step";
        case SelectionError::out_of_range:
            return "window out of range";
        case SelectionError::last_before_first:
            return "the last window comes before the first";
        case SelectionError::zero_step:
            return "the step must be at least 1";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "unknown error";
}

std::vector<std::int32_t> selected_windows(const WindowSelection& selection) {
    std::vector<std::int32_t> windows;
    // n is 64-bit, so adding even an INT32_MAX step to a last near INT32_MAX cannot overflow. With
    // first = last = 7 and step INT32_MAX, only 7 is pushed.
    for (std::int64_t n = selection.first; n <= selection.last; n += selection.step) {
        windows.push_back(static_cast<std::int32_t>(n));
    }
    return windows;
}

WindowSelection default_window_selection(const std::vector<bool>& slips) {
    std::int32_t first = 0;
    std::int32_t last = 0;
    for (std::size_t n = 0; n < slips.size(); ++n) {
        if (!slips[n]) continue;
        // Window numbers start at 1, so 0 marks that no slipping window has been seen yet.
        if (first == 0) first = static_cast<std::int32_t>(n + 1);
        last = static_cast<std::int32_t>(n + 1);
    }
    if (first == 0) return {1, 1, 1};
    const std::int32_t count = last - first + 1;
    // Ceiling division. With slips in windows 1 to 31, the count is 31 and the step is (31 + 10) /
    // 11 = 3, which gives 11 windows.
    const std::int32_t step = (count + default_window_count - 1) / default_window_count;
    // The last window is rounded down to one that whole steps reach. With slips in windows 2 to
    // 25, the step is 3 and the last is 2 + 23 / 3 * 3 = 23.
    return {first, first + (last - first) / step * step, step};
}

}  // namespace rate::inspect
