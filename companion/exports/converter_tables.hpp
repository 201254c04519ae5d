#pragma once
// What read-rateA5a writes, for a grid of any shape: for windows 1 to 47,
// the tables that compute_slip_rake fills from sample n + 1, handed by
// write_window to the sink, through one pair of tables rewritten for every
// window as the converter does it.

#include <rate/grid.hpp>
#include <rate/line_sink.hpp>

#include "model/outcome.hpp"

namespace rate::inspect {

// Refused when the sink refused a line. Throws std::bad_alloc when the
// tables cannot be held.
Outcome write_converted_tables(const Grid& grid, LineSink& sink);

}  // namespace rate::inspect
