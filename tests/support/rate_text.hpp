#pragma once
// Rate files written from a grid: one read step to a line, the values as
// " %.17g" so that they read back as the same doubles, and the two consumed
// lines of a block as text.

#include <rate/grid.hpp>
#include <string>
#include <vector>

namespace rate::testing {

std::vector<std::string> rate_file_lines(const Grid& grid);
std::string join_lines(const std::vector<std::string>& lines, const std::string& line_end,
                       bool end_last_line = true);

}  // namespace rate::testing
