// read-rateA5a: converts rateA.dat into rateA-out5.csv in the working
// directory. Arguments are ignored; a normal run prints nothing.

#include <rate/grid.hpp>

#include "driver.hpp"
#include "signals.hpp"

namespace {

// The fixed grid and its two tables in static storage: zero at start, and
// nothing to allocate, so nothing can fail before the input is opened.
constexpr rate::GridShape shape = rate::fixed_shape;
double slp35[rate::series_elements(shape)];
double slp125[rate::series_elements(shape)];
double a1[rate::record_elements(shape)];
double a2[rate::record_elements(shape)];
double slip[rate::table_elements(shape)];
double rake[rate::table_elements(shape)];

}  // namespace

int main() {
    rate::start_up();
    rate::Grid grid(shape, {slp35, slp125, a1, a2});
    rate::WindowTables tables(shape, {slip, rake});
    rate::run_conversion(grid, tables, rate::fixed_files);
    return 0;
}
