// A whole read of the program's 22 x 43 grid. The input is one block's text
// (or any bytes), repeated once per subfault, so that a small input makes a
// full-size file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "read_properties.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Keeps a run under a few megabytes.
    if (size > 4096) return -1;
    const std::string_view block(reinterpret_cast<const char*>(data), size);
    const int subfaults = rate::fixed_shape.nw * rate::fixed_shape.nl;
    // Its memory is kept: fresh pages of a few megabytes cost more than a read.
    static std::string text;
    text.clear();
    for (int i = 0; i < subfaults; ++i)
        text += block;
    rate::fuzz::check_read_properties(text, {rate::fixed_shape, {4093, 0, 0, 0, 0, 0}});
    return 0;
}
