#pragma once
// The rate file read exactly as the converter reads it, and the tables of
// every time window computed exactly as the converter computes them: the
// companion goes through nothing else, so it cannot disagree with the tables.

#include <cstdint>
#include <vector>

#include "grid.hpp"
#include "rate_file_reader.hpp"

namespace rate::inspect {

// Window n (1 to 47) is built from sample n + 1.
inline constexpr std::int32_t window_count = samples_per_series - 2;

struct LoadResult {
    int open_error = 0;  // errno value when the file could not be opened
    RateReadResult read{};

    [[nodiscard]] bool ok() const noexcept { return open_error == 0 && read.ok(); }
};

// Fills `grid` from the file at `path`, streaming it through the converter's
// input unit and reader.
LoadResult load_rate_file(const char* path, Grid& grid);

// The slip and rake tables of windows 1 to 47, in that order.
std::vector<WindowTables> compute_windows(const Grid& grid);

}  // namespace rate::inspect
