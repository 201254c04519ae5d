/*
 * For each window n from 1 to window_count, fills the one allocated set of tables from
 * sample_of_window(n) and hands them to write_window. Returns refused at the first refused line,
 * and throws bad_alloc when the tables cannot be allocated.
 */
#include "exports/converter_tables.hpp"

#include <new>
#include <optional>
#include <rate/slip_rake.hpp>
#include <rate/table_writer.hpp>

namespace rate::inspect {

Outcome write_converted_tables(const Grid& grid, LineSink& sink) {
    std::optional<WindowTables> tables = WindowTables::allocate(grid.shape());
    if (!tables) throw std::bad_alloc();
    const double pi = compute_pi();
    for (std::int32_t n = 1; n <= window_count; ++n) {
        compute_slip_rake(grid, sample_of_window(n), pi, *tables);
        if (!write_window(n, *tables, sink)) return Outcome::refused();
    }
    return Outcome::done();
}

}  // namespace rate::inspect
