// read-rateA5a: converts rateA.dat into rateA-out5.csv in the working
// directory. Arguments are ignored; a normal run prints nothing.

#include <array>
#include <cstddef>
#include <rate/grid.hpp>
#include <rate/slip_rake.hpp>
#include <utility>

#include "driver.hpp"
#include "signals.hpp"
#include "system_calls.hpp"

namespace {

constexpr rate::GridShape shape = rate::fixed_shape;

// Everything the run writes to, but for the stack and the C library's own:
// the grid, a block of window tables and the buffer of the two units, in
// static storage: zero at start, and nothing to allocate, so nothing can fail
// before the input is opened. The first touch of a page costs a fault, and
// faults are slow: in one huge page, where the kernel gives one, the whole
// block costs one fault instead of some 300.
constexpr std::size_t huge_page = std::size_t{2} << 20;
struct alignas(huge_page) Memory {
    double slp35[rate::series_elements(shape)];
    double slp125[rate::series_elements(shape)];
    double a1[rate::record_elements(shape)];
    double a2[rate::record_elements(shape)];
    double slip[rate::window_block][rate::table_elements(shape)];
    double rake[rate::window_block][rate::table_elements(shape)];
    char buffer[64 * 1024];
};
static_assert(sizeof(Memory) == huge_page, "the block fills one huge page");
Memory memory;

template <std::size_t... j>
std::array<rate::WindowTables, sizeof...(j)> block_tables(std::index_sequence<j...>) {
    return {rate::WindowTables(shape, {memory.slip[j], memory.rake[j]})...};
}

}  // namespace

int main() {
    rate::start_up();
    rate::advise_huge_pages(&memory, sizeof memory);
    rate::Grid grid(shape, {memory.slp35, memory.slp125, memory.a1, memory.a2});
    auto tables = block_tables(std::make_index_sequence<rate::window_block>());
    rate::run_conversion(grid, tables, memory.buffer, rate::fixed_files);
    return 0;
}
