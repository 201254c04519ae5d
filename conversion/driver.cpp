#include "driver.hpp"

#include "fatal_report.hpp"
#include "input_unit.hpp"
#include "output_unit.hpp"
#include "rate_file_reader.hpp"
#include "slip_rake.hpp"
#include "table_writer.hpp"

namespace rate {

namespace {

void load(const char* path, Grid& grid) {
    InputUnit input;
    if (int error = input.open(path); error != 0) {
        fatal_errno("open", error, {input_unit_number, path, no_transfer});
    }
    const RateReadResult result = read_rate_file(input, grid);
    if (!result.ok()) {
        fatal(failure_operation(result.failure),
              failure_reason(result.failure, result.system_error),
              {input_unit_number, path, list_read});
    }
    input.close();
}

}  // namespace

void run_conversion(GridShape shape, const ConversionFiles& files) {
    Grid grid(shape);
    load(files.input, grid);
    const double pi = compute_pi();

    OutputUnit output(files.output);
    output.open(list_read);
    WindowTables tables(shape);
    for (std::int32_t k = 2; k <= samples_per_series - 1; ++k) {
        compute_slip_rake(grid, k, pi, tables);
        write_window(k - 1, tables, output);
    }
    output.close();
}

}  // namespace rate
