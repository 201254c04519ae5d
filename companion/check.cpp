/*
 * Builds the text that rate-inspect check prints from the outcome of loading a rate file. On
 * failure it gives the open error alone, or a FILE:LINE:COLUMN diagnostic with the reader's
 * operation and reason, a line naming the subfault and read step, and the offending line with a
 * caret under the column. On success it scans every sample of both components, and every window's
 * slip and rake, for finite ranges, then reports the grid, the window count and the peak slip.
 * Range gathers the values and append_range prints them; show_line trims a cut line and places the
 * caret.
 */
#include "check.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <rate/read_failure.hpp>

#include "line_excerpt.hpp"
#include "text_format.hpp"
#include "window_stats.hpp"

namespace rate::inspect {

namespace {

std::string what_was_read(const RateReadResult& r, GridShape shape) {
    // Subfaults are counted row by row from 1: with 43 columns, row W 2 column L 5 is subfault (2
    // - 1) * 43 + 5 = 48.
    const std::int64_t subfault = static_cast<std::int64_t>(r.iw - 1) * shape.nl + r.il;
    std::string out =
        format("reading row W %d, column L %d (subfault %lld of %lld), read step %d of %d: ", r.iw,
               r.il, static_cast<long long>(subfault), static_cast<long long>(shape.nw) * shape.nl,
               r.step, steps_per_block);
    // A step whose count is zero reads a line and keeps nothing from it.
    const StepLayout step = step_layout(r.step);
    if (step.count == 0) {
        out += "a line consumed unread";
    } else {
        // The destination is printed with a precision because a string_view need not end in a NUL.
        // Names that start with "slp" are called samples, and the range is inclusive: first 5 with
        // count 3 prints "5 to 7".
        append(out, "%.*s %s %d to %d", static_cast<int>(step.destination.size()),
               step.destination.data(), step.destination.starts_with("slp") ? "samples" : "values",
               step.first, step.first + step.count - 1);
    }
    return out;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// The line with a caret under `column`; control bytes are shown as '?' so the
// terminal neither moves nor loses the caret's place. A cut line is cut at a
// blank near the cut, so that no number is shown in part.
std::string show_line(const LineExcerpt& excerpt, std::int64_t line, std::int64_t column) {
    const std::string& raw = excerpt.text;
    constexpr std::size_t reach = 24;
    // The caret's index within the excerpt, clamped at 0 for a column before it: first_column 100
    // and column 130 give 30.
    const auto caret_index =
        static_cast<std::size_t>(std::max<std::int64_t>(column - excerpt.first_column, 0));
    std::size_t begin = 0;
    std::size_t end = raw.size();
    if (excerpt.cut_before) {
        // The search for a blank is bounded by the first 24 characters, the text's length and the
        // caret, so the caret is never trimmed away. If no blank is found, begin stays 0.
        for (std::size_t i = 0; i < std::min({reach, raw.size(), caret_index}); ++i) {
            if (is_blank(raw[i])) {
                begin = i;
                break;
            }
        }
    }
    if (excerpt.cut_after) {
        // The search walks back from the end over at most 24 characters and stops above the caret,
        // so end always stays past caret_index. With no blank in reach, the tail is kept whole.
        for (std::size_t i = raw.size();
             i > 0 && i > raw.size() - std::min(reach, raw.size()) && i > caret_index + 1; --i) {
            if (is_blank(raw[i - 1])) {
                end = i - 1;
                break;
            }
        }
    }
    std::string text = excerpt.cut_before ? "..." : "";
    // Three spaces under the "..." keep the caret lined up with the text.
    std::string caret = excerpt.cut_before ? "   " : "";
    for (std::size_t i = begin; i < end; ++i) {
        const auto c = static_cast<unsigned char>(raw[i]);
        // Tabs and printable bytes pass through, bytes at or above 0x80 included; other control
        // bytes become one '?' each, so every byte still takes one column.
        text += c == '\t' || (c >= 0x20 && c != 0x7f) ? static_cast<char>(c) : '?';
    }
    if (excerpt.cut_after) text += "...";
    for (std::size_t i = begin; i < caret_index; ++i) {
        // Past the text, the caret stands where the input ends.
        caret += i < raw.size() && raw[i] == '\t' ? '\t' : ' ';
    }
    caret += '^';
    const std::string number = format("%lld", static_cast<long long>(line));
    const std::string gutter(number.size(), ' ');
    return format("    %s | %s\n    %s | %s\n", number.c_str(), text.c_str(), gutter.c_str(),
                  caret.c_str());
}

// Starts inverted (min +inf, max -inf), so min > max holds exactly when no finite value was added;
// append_range tests this. Non-finite values are counted apart and never touch min or max.
struct Range {
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    long long non_finite = 0;

    void add(double v) {
        if (!std::isfinite(v)) {
            ++non_finite;
            return;
        }
        if (v < min) min = v;
        if (v > max) max = v;
    }
};

// Components as read, to six significant digits; table values as the tables
// write them, to five decimals.
enum class Style { read, table };

void append_range(std::string& out, const char* label, const Range& range, Style style,
                  const char* unit) {
    if (range.min > range.max) {
        append(out, "%-10s none finite", label);
    } else if (style == Style::read) {
        append(out, "%-10s min %.6g%s, max %.6g%s", label, range.min, unit, range.max, unit);
    } else {
        append(out, "%-10s min %.5f%s, max %.5f%s", label, range.min, unit, range.max, unit);
    }
    if (range.non_finite > 0) append(out, ", %lld not finite", range.non_finite);
    out += '\n';
}

}  // namespace

std::string describe_failure(const char* path, const LoadResult& load, GridShape shape) {
    // An open failure has no position or line, so the message is just the path and the system's
    // text for the error.
    if (load.open_error != 0) return format("%s: open: %s\n", path, std::strerror(load.open_error));
    const RateReadResult& r = load.read;
    const std::string_view operation = failure_operation(r.failure);
    const std::string_view reason = failure_reason(r.failure, r.system_error);
    std::string out =
        format("%s:%lld:%lld: %.*s: %.*s\n", path, static_cast<long long>(r.position.line),
               static_cast<long long>(r.position.column), static_cast<int>(operation.size()),
               operation.data(), static_cast<int>(reason.size()), reason.data());
    append(out, "  %s\n", what_was_read(r, shape).c_str());
    // The line is shown only when excerpt_line yields one; otherwise the diagnostic ends with the
    // context line.
    if (auto excerpt = excerpt_line(path, r.position.line, r.position.column)) {
        out += show_line(*excerpt, r.position.line, r.position.column);
    }
    return out;
}

std::string describe_success(std::string_view path, const Grid& grid,
                             const std::vector<WindowTables>& windows) {
    const GridShape shape = grid.shape();
    Range s35;
    Range s125;
    Range slip;
    Range rake;
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        for (std::int32_t il = 1; il <= shape.nl; ++il) {
            // Every sample of both components is scanned, not only the ones the windows use.
            for (std::int32_t k = 1; k <= samples_per_series; ++k) {
                s35.add(grid.slp35(k, il, iw));
                s125.add(grid.slp125(k, il, iw));
            }
            // Each window adds its value, so the slip and rake ranges cover all windows together.
            for (const WindowTables& tables : windows) {
                slip.add(tables.slip(il, iw));
                rake.add(tables.rake(il, iw));
            }
        }
    }
    const long long subfaults = static_cast<long long>(shape.nw) * shape.nl;
    std::string out = format("%.*s: read as the converter reads it\n",
                             static_cast<int>(path.size()), path.data());
    // Each subfault is read in steps_per_block steps, so the total is subfaults times that.
    append(out, "grid:      %d rows W x %d columns L, %lld subfaults, %lld read steps\n", shape.nw,
           shape.nl, subfaults, subfaults * steps_per_block);
    append(out, "windows:   %d, window n from sample n + 1 of %d\n",
           static_cast<int>(windows.size()), samples_per_series);
    append_range(out, "slp35:", s35, Style::read, " m");
    append_range(out, "slp125:", s125, Style::read, " m");
    append_range(out, "slip:", slip, Style::table, " m");
    append_range(out, "rake:", rake, Style::table, " deg");
    const Peak peak = peak_slip(windows);
    // A window number of 0 from peak_slip is printed as there being no peak.
    if (peak.window == 0) {
        out += "peak slip: none, every slip is zero\n";
    } else {
        append(out, "peak slip: %.5f m in window %d at W%d L%d\n", peak.slip, peak.window, peak.iw,
               peak.il);
    }
    return out;
}

}  // namespace rate::inspect
