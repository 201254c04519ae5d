#pragma once
// The conversion from end to end, in its fixed order: read the whole rate
// file, then for each time window compute the two tables and append the
// window's block to the output. Every failure ends the process through the
// fatal report; a failure while reading leaves the output file untouched.

#include <rate/grid.hpp>
#include <span>

namespace rate {

struct ConversionFiles {
    const char* input;   // unit 11
    const char* output;  // unit 12
};

// The fixed program's files, relative to the working directory.
inline constexpr ConversionFiles fixed_files{"rateA.dat", "rateA-out5.csv"};

// `grid` must be zero throughout; `tables`, each of the grid's shape, take
// that many windows at a time (at least one). `buffer` serves unit 11 and
// then unit 12, since the input is closed before the output opens; a line
// and its line end must fit in it.
void run_conversion(Grid& grid, std::span<WindowTables> tables, std::span<char> buffer,
                    const ConversionFiles& files) noexcept;

}  // namespace rate
