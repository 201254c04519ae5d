/*
 * Writes the slip-and-rake tables window by window into one allocated set of tables. Window k - 1
 * is computed from grid sample k, for k from 2 to window_count + 1. Returns false at the first
 * line the sink refuses.
 */
#include "exports/convert.hpp"

#include <new>
#include <optional>
#include <rate/slip_rake.hpp>
#include <rate/table_writer.hpp>

namespace rate::inspect {

bool write_converted_tables(const Grid& grid, LineSink& sink) {
    std::optional<WindowTables> tables = WindowTables::allocate(grid.shape());
    if (!tables) throw std::bad_alloc();
    const double pi = compute_pi();
    for (std::int32_t k = 2; k <= window_count + 1; ++k) {
        compute_slip_rake(grid, k, pi, *tables);
        if (!write_window(k - 1, *tables, sink)) return false;
    }
    return true;
}

}  // namespace rate::inspect
