#pragma once
// Unit 12: the output file, opened with status "unknown" and written in whole
// lines through one buffer.
//
// Opening tries, in order: update in place (the old contents stay beyond what
// is written), a read-only connection (the first line is then refused),
// creating the file. A directory of that name is never connected. Closing
// cuts the file back to what this run wrote.
//
// Lines are handed over complete: a line counts as written once end_line
// returns, and whatever ends the run (a failure, an interrupt) leaves the
// file holding exactly the lines handed over, cut back after them. The unit
// reports what failed and leaves the ending of the run to its caller.

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <rate/line_sink.hpp>
#include <span>

namespace rate {

enum class OutputFailure : unsigned char {
    none,
    // No buffer could be had for the unit.
    no_space,
    // No way to open the file; `error` says why.
    open,
    // The file could only be opened for reading: the first line is refused.
    read_only,
    // A line longer than the buffer: no room to build it.
    line_too_long,
    // Lines handed over did not reach the file; `error` says why.
    write,
    // The file could not be cut back to what this run wrote.
    truncate,
    // close(2) failed; `error` says why.
    close,
};

struct OutputError {
    OutputFailure failure = OutputFailure::none;
    int error = 0;                 // errno value, where the kind has one
    const char* format = nullptr;  // the format of the latest line asked for
};

class OutputUnit final : public LineSink {
public:
    explicit OutputUnit(const char* path, std::size_t buffer_size = 64 * 1024) noexcept;
    // Writes through `buffer`, which the caller owns (see InputUnit).
    OutputUnit(const char* path, std::span<char> buffer) noexcept;
    ~OutputUnit() override;
    OutputUnit(const OutputUnit&) = delete;
    OutputUnit& operator=(const OutputUnit&) = delete;

    [[nodiscard]] bool open() noexcept;
    // nullptr once anything has failed.
    [[nodiscard]] char* begin_line(std::size_t max_chars, const char* format) noexcept override;
    void end_line(char* end) noexcept override;
    // Writes what is left, cuts the file back, closes it.
    [[nodiscard]] bool close() noexcept;

    [[nodiscard]] const OutputError& error() const noexcept { return error_; }
    [[nodiscard]] const char* path() const noexcept { return path_; }

private:
    bool fail(OutputFailure failure, int error = 0) noexcept;
    // Writes the lines handed over so far.
    bool flush() noexcept;
    // Writes the first `size` bytes of the buffer at their place in the file.
    // Returns 0 or the errno value; `end` is the file offset after the last
    // complete line that got through. Async-signal-safe.
    int write_buffer(std::size_t size, off_t& end) const noexcept;
    // For the fatal report, the exit hook and the signal handlers: writes
    // the lines handed over, cuts back, closes, and ignores every error.
    // Async-signal-safe.
    static void close_quietly(void* unit) noexcept;

    const char* path_;
    std::unique_ptr<char[]> owned_;
    char* buffer_ = nullptr;
    std::size_t capacity_;
    int fd_ = -1;
    bool read_only_ = false;
    bool seekable_ = true;
    off_t base_ = 0;  // file offset of buffer_[0]
    off_t kept_ = 0;  // after a failed write: end of the last complete line in the file
    std::atomic<std::size_t> handed_over_{0};  // bytes of complete lines in the buffer
    OutputError error_{};
};

}  // namespace rate
