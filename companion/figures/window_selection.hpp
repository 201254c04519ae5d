#pragma once
// Which windows the snapshots show: "A-B" or "A-B:S", the windows from A to B
// in steps of S (1 when not given), or "A" alone. Only decimal digits, no
// blanks; both ends inclusive and within 1 to the window count.
//
//     "1-40:3"  ->  1, 4, 7, ..., 40
//     "5-12:4"  ->  5, 9            (B need not be reached)
//     "7"       ->  7

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace rate::inspect {

struct WindowSelection {
    std::int32_t first = 1;
    std::int32_t last = 1;
    std::int32_t step = 1;
    friend bool operator==(const WindowSelection&, const WindowSelection&) = default;
};

enum class SelectionError {
    none,
    empty,              // nothing given
    expected_digit,     // a number must start here
    expected_dash,      // after A comes "-" or the end
    expected_colon,     // after B comes ":" or the end
    trailing,           // something follows the step
    out_of_range,       // a window outside 1 to the window count
    last_before_first,  // B < A
    zero_step,          // S must be at least 1
};

struct SelectionParse {
    std::optional<WindowSelection> selection;
    SelectionError error = SelectionError::none;
    std::size_t position = 0;  // of the offending character or number
};

SelectionParse parse_window_selection(std::string_view text, std::int32_t window_count);

// A short sentence for a usage message.
const char* describe(SelectionError error) noexcept;

// The windows chosen, in increasing order.
std::vector<std::int32_t> selected_windows(const WindowSelection& selection);

// Without a choice: from the first window in which anything slips to the
// last (window 1 alone when nothing does), in the smallest step that keeps
// to default_window_count panels, ending on a window shown; `slips[n - 1]`
// says whether window n does.
//
//     slips in windows 1 to 31  ->  1-31:3   (11 windows)
//     slips in windows 3 to 12  ->  3-12     (10 windows)
inline constexpr std::int32_t default_window_count = 11;  // with the final slip, 3 rows of 4
WindowSelection default_window_selection(const std::vector<bool>& slips);

}  // namespace rate::inspect
