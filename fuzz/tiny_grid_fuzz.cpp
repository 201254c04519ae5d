// The free-format reader on tiny grids: any bytes as a whole rate file of a
// 1 x 1 and a 2 x 2 grid, observed too, and step by step into buffers of
// exact size.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "read_properties.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    rate::fuzz::check_exact_steps(text);
    rate::fuzz::check_read_properties(text, {{1, 1}, {1, 2, 3, 7, 64, 0}, true});
    rate::fuzz::check_read_properties(text, {{2, 2}, {1, 5, 0, 0, 0, 0}, true});
    return 0;
}
