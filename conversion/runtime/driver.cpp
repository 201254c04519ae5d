/*
 * Runs the conversion: the rate file is read into the grid through the lent buffer and closed,
 * then the output unit opens on that same buffer and receives each window's block, one batch of
 * windows computed at a time. Every failure goes to the fatal report, which aborts. output_failed
 * turns the output unit's recorded failure into the operation, reason and I/O state that the
 * report states.
 */
#include "driver.hpp"

#include <algorithm>
#include <cerrno>
#include <rate/rate_file_load.hpp>
#include <rate/slip_rake.hpp>
#include <rate/table_writer.hpp>

#include "fatal_report.hpp"
#include "output_unit.hpp"

namespace rate {

namespace {

// An open failure is reported before a read failure. Both reports end the run, so a grid that a
// failed read has partly filled is never used.
void load(const char* path, Grid& grid, std::span<char> buffer) noexcept {
    const LoadResult result = load_rate_file(path, grid, buffer);
    if (result.open_error != 0) {
        fatal_errno("open", result.open_error, {input_unit_number, path, no_transfer});
    }
    if (!result.read.ok()) {
        fatal(failure_operation(result.read.failure),
              failure_reason(result.read.failure, result.read.system_error),
              {input_unit_number, path, list_read});
    }
}

// The report of whatever the output unit says failed.
[[noreturn]] void output_failed(const OutputUnit& unit) noexcept {
    const OutputError& e = unit.error();
    const auto state = [&unit](const Transfer& transfer) {
        return IoState{output_unit_number, unit.path(), transfer};
    };
    // Each kind of failure maps to its own operation text and recorded transfer. Every case except
    // none ends in a call that does not return, so no case falls through to the next.
    switch (e.failure) {
        case OutputFailure::none:
            break;
        case OutputFailure::no_space:
            // The latest transfer was the read: the opening is refused.
            fatal("no space", "out of free space", state(list_read));
        case OutputFailure::open:
            fatal_errno("open", e.error, state(list_read));
        case OutputFailure::read_only:
            fatal("list output start", "can't write file", state(list_write_start));
        case OutputFailure::line_too_long:
            // A line too long for the buffer is reported as a failed allocation during the write
            // of that line's format.
            fatal("malloc failure", "out of free space", state(sequential_write(e.format)));
        case OutputFailure::write:
            fatal_errno("write", e.error, state(sequential_write(e.format)));
        case OutputFailure::truncate:
            fatal("endfile", "truncation failed in endfile", state(sequential_write(e.format)));
        case OutputFailure::close:
            fatal_errno("close", e.error, state(sequential_write(e.format)));
    }
    // A refusal with no recorded cause: still a failed write, never success.
    fatal_errno("write", EIO, state(sequential_write(e.format)));
}

}  // namespace

void run_conversion(Grid& grid, std::span<WindowTables> tables, std::span<char> buffer,
                    const ConversionFiles& files) noexcept {
    load(files.input, grid, buffer);
    const double pi = compute_pi();

    OutputUnit output(files.output, buffer);
    if (!output.open()) output_failed(output);
    // A block of windows' tables at a time, then its windows in order.
    const auto block = static_cast<std::int32_t>(tables.size());
    // Example: with 4 tables and window_count 10, first takes the values 1, 5 and 9, and n is 4,
    // 4, then 2 (10 + 1 - 9), so the last block fills only the first two tables.
    for (std::int32_t first = 1; first <= window_count; first += block) {
        const std::int32_t n = std::min(block, window_count + 1 - first);
        // The next block's computation overwrites these tables, so each window of this block is
        // written out before the loop moves on.
        compute_slip_rake(grid, sample_of_window(first), pi,
                          tables.first(static_cast<std::size_t>(n)));
        for (std::int32_t j = 0; j < n; ++j) {
            if (!write_window(first + j, tables[static_cast<std::size_t>(j)], output)) {
                output_failed(output);
            }
        }
    }
    // Closing writes the last buffered lines and cuts the file back; a failure there is reported
    // like any other output failure.
    if (!output.close()) output_failed(output);
}

}  // namespace rate
