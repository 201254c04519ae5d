// read-rateA5a: converts rateA.dat into rateA-out5.csv in the working
// directory. Arguments are ignored; a normal run prints nothing.

#include <array>
#include <rate/grid.hpp>
#include <rate/slip_rake.hpp>
#include <utility>

#include "driver.hpp"
#include "signals.hpp"

namespace {

// The fixed grid and a block of window tables in static storage: zero at
// start, and nothing to allocate, so nothing can fail before the input is
// opened.
constexpr rate::GridShape shape = rate::fixed_shape;
double slp35[rate::series_elements(shape)];
double slp125[rate::series_elements(shape)];
double a1[rate::record_elements(shape)];
double a2[rate::record_elements(shape)];
double slip[rate::window_block][rate::table_elements(shape)];
double rake[rate::window_block][rate::table_elements(shape)];

template <std::size_t... j>
std::array<rate::WindowTables, sizeof...(j)> block_tables(std::index_sequence<j...>) {
    return {rate::WindowTables(shape, {slip[j], rake[j]})...};
}

}  // namespace

int main() {
    rate::start_up();
    rate::Grid grid(shape, {slp35, slp125, a1, a2});
    auto tables = block_tables(std::make_index_sequence<rate::window_block>());
    rate::run_conversion(grid, tables, rate::fixed_files);
    return 0;
}
