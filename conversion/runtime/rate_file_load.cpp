#include <rate/rate_file_load.hpp>

#include "input_unit.hpp"

namespace rate {

LoadResult load_rate_file(const char* path, Grid& grid) noexcept {
    InputUnit input;
    LoadResult result;
    result.open_error = input.open(path);
    if (result.open_error != 0) return result;
    result.read = read_rate_file(input, grid);
    input.close();
    return result;
}

}  // namespace rate
