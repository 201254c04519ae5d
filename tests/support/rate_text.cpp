/*
 * Renders a grid as the lines of a rate file, with W as the outer loop and L inner, each subfault
 * giving steps_per_block lines shaped by step_layout. A step with a count of zero becomes the line
 * " consumed line". Any other step prints layout.count values of the named array from
 * layout.first, each as " %.17g", so that each reads back as the same double.
 */
#include "support/rate_text.hpp"

#include <cstdio>
#include <rate/rate_file_reader.hpp>

namespace rate::testing {

std::vector<std::string> rate_file_lines(const Grid& grid) {
    std::vector<std::string> lines;
    const GridShape shape = grid.shape();
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        for (std::int32_t il = 1; il <= shape.nl; ++il) {
            for (int step = 1; step <= steps_per_block; ++step) {
                const StepLayout layout = step_layout(step);
                if (layout.count == 0) {
                    lines.push_back(" consumed line");
                    continue;
                }
                std::string line;
                for (int j = 0; j < layout.count; ++j) {
                    const std::int32_t at = layout.first + j;
                    double v = 0.0;
                    // A destination other than these four writes zeros.
                    if (layout.destination == "a1") v = grid.a1(at, il, iw);
                    if (layout.destination == "a2") v = grid.a2(at, il, iw);
                    if (layout.destination == "slp35") v = grid.slp35(at, il, iw);
                    if (layout.destination == "slp125") v = grid.slp125(at, il, iw);
                    char text[40];
                    std::snprintf(text, sizeof text, " %.17g", v);
                    line += text;
                }
                lines.push_back(line);
            }
        }
    }
    return lines;
}

// join_lines({"a", "b"}, "\r\n", false) gives a\r\nb, and with true it adds a trailing \r\n. No
// lines give an empty string.
std::string join_lines(const std::vector<std::string>& lines, const std::string& line_end,
                       bool end_last_line) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size() || end_last_line) text += line_end;
    }
    return text;
}

}  // namespace rate::testing
