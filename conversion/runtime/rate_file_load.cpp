/*
 * Loads the rate file into the grid through an input unit that uses its own buffer or a lent one.
 * Both overloads share load_through, which returns just the open error when opening fails, or
 * otherwise the read's result once the unit is closed.
 */
#include <rate/rate_file_load.hpp>

#include "input_unit.hpp"

namespace rate {

namespace {

LoadResult load_through(InputUnit& input, const char* path, Grid& grid) noexcept {
    LoadResult result;
    result.open_error = input.open(path);
    if (result.open_error != 0) return result;
    result.read = read_rate_file(input, grid);
    input.close();
    return result;
}

}  // namespace

LoadResult load_rate_file(const char* path, Grid& grid) noexcept {
    InputUnit input;
    return load_through(input, path, grid);
}

LoadResult load_rate_file(const char* path, Grid& grid, std::span<char> buffer) noexcept {
    InputUnit input(buffer);
    return load_through(input, path, grid);
}

}  // namespace rate
