/*
 * Loads the rate file into a grid, ending the run with a fatal report if it cannot be opened or
 * read. Then, for each window, it computes the slip and rake tables and writes them to the output
 * unit, which is closed at the end.
 */
#include "driver.hpp"

#include "fatal_report.hpp"
#include "output_unit.hpp"
#include "rate_file_load.hpp"
#include "slip_rake.hpp"
#include "table_writer.hpp"

namespace rate {

namespace {

void load(const char* path, Grid& grid) {
    const LoadResult result = load_rate_file(path, grid);
    // An open failure is reported before any read result is examined.
    if (result.open_error != 0) {
        fatal_errno("open", result.open_error, {input_unit_number, path, no_transfer});
    }
    if (!result.read.ok()) {
        fatal(failure_operation(result.read.failure),
              failure_reason(result.read.failure, result.read.system_error),
              {input_unit_number, path, list_read});
    }
}

}  // namespace

void run_conversion(GridShape shape, const ConversionFiles& files) {
    Grid grid(shape);
    load(files.input, grid);
    const double pi = compute_pi();

    OutputUnit output(files.output);
    // list_read is the transfer recorded before the opening, and a failed open reports it.
    output.open(list_read);
    WindowTables tables(shape);
    // k runs from 2 to window_count + 1 and the window is numbered k - 1, so window n is built
    // from sample n + 1.
    for (std::int32_t k = 2; k <= window_count + 1; ++k) {
        compute_slip_rake(grid, k, pi, tables);
        write_window(k - 1, tables, output);
    }
    output.close();
}

}  // namespace rate
