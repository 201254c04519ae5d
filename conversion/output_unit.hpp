#pragma once
// Unit 12: the output file, opened with status "unknown" and written in whole
// lines through one buffer.
//
// Opening tries, in order: update in place (the old contents stay beyond what
// is written), a read-only connection (the first write is then refused with
// "list output start: can't write file"), creating the file. A directory of
// that name is never connected. Closing cuts the file back to what this run
// wrote.
//
// Lines are handed over complete: a line counts as written once end_line
// returns, and whatever ends the run (a fatal report, an interrupt) leaves the
// file holding exactly the lines handed over, cut back after them. Every
// failed write or close ends the run with a fatal report.

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <memory>

#include "io_state.hpp"

namespace rate {

class OutputUnit {
public:
    explicit OutputUnit(const char* path, std::size_t buffer_size = 64 * 1024);
    ~OutputUnit();
    OutputUnit(const OutputUnit&) = delete;
    OutputUnit& operator=(const OutputUnit&) = delete;

    // `latest` is the transfer recorded before the opening; a failed open
    // reports it.
    void open(const Transfer& latest);

    // Room for a line of at most `max_chars` characters; `format` names the
    // line's format for a failure report.
    [[nodiscard]] char* begin_line(std::size_t max_chars, const char* format);
    // Appends CR LF to the line that ends at `end` and hands it over.
    void end_line(char* end) noexcept;

    void close();
    // For the fatal report, the exit hook and the signal handlers: writes the
    // lines handed over, cuts back, closes, and ignores every error.
    // Async-signal-safe.
    void close_quietly() noexcept;

private:
    [[nodiscard]] IoState state(const Transfer& transfer) const noexcept {
        return {output_unit_number, path_, transfer};
    }
    // Writes the lines handed over so far; returns 0 or the errno value.
    int flush() noexcept;
    int write_out(std::size_t size, std::size_t& written) noexcept;

    const char* path_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    int fd_ = -1;
    bool read_only_ = false;
    bool seekable_ = true;
    bool failed_ = false;  // a write failed: nothing more is written
    off_t base_ = 0;       // file offset of buffer_[0]
    off_t kept_ = 0;       // after a failure: end of the last complete line in the file
    std::atomic<std::size_t> handed_over_{0};  // bytes of complete lines in the buffer
    const char* line_format_ = list_io;
};

}  // namespace rate
