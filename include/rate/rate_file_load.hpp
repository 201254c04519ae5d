#pragma once
// The rate file at a path read into a grid: unit 11 opened, read through,
// closed. The converter reports a failure and stops; the companion says
// where the file is broken. Both read it through this one function.

#include <span>

#include "grid.hpp"
#include "rate_file_reader.hpp"

namespace rate {

struct LoadResult {
    int open_error = 0;  // errno value when the file could not be opened
    RateReadResult read{};

    [[nodiscard]] bool ok() const noexcept { return open_error == 0 && read.ok(); }
};

LoadResult load_rate_file(const char* path, Grid& grid) noexcept;
// The same through `buffer`, which the caller owns, instead of one of the
// unit's own.
LoadResult load_rate_file(const char* path, Grid& grid, std::span<char> buffer) noexcept;

}  // namespace rate
