/*
 * Writes unit 12 as whole lines ending in CR LF. begin_line hands out room in the buffer, end_line
 * publishes the line by storing its end in handed_over_, and flush writes the published bytes at
 * base_ in the file. The first failure is kept in error_, and every later call then refuses.
 * close_quietly is registered in the open-units table, so a fatal report or a signal handler can
 * write the published lines and cut the file back without the caller.
 */
#include "output_unit.hpp"

#include <fcntl.h>

#include <cerrno>
#include <new>
#include <optional>

#include "io_state.hpp"
#include "open_units.hpp"
#include "signals.hpp"
#include "system_calls.hpp"

namespace rate {

// Handlers read handed_over_ while the main path stores it, so the atomic must never fall back to
// a lock.
static_assert(std::atomic<std::size_t>::is_always_lock_free);

OutputUnit::OutputUnit(const char* path, std::size_t buffer_size) noexcept
    : path_(path), capacity_(buffer_size) {}

OutputUnit::OutputUnit(const char* path, std::span<char> buffer) noexcept
    : path_(path), buffer_(buffer.data()), capacity_(buffer.size()) {}

OutputUnit::~OutputUnit() {
    if (fd_ >= 0) {
        disconnect_unit(output_unit_number);
        close_quietly(this);
    }
}

bool OutputUnit::fail(OutputFailure failure, int error) noexcept {
    // Only the first failure is kept, so the refusals that follow from it never overwrite the
    // cause shown in the report.
    if (error_.failure == OutputFailure::none) {
        error_.failure = failure;
        error_.error = error;
    }
    return false;
}

bool OutputUnit::open() noexcept {
    if (buffer_ == nullptr) {
        owned_.reset(new (std::nothrow) char[capacity_]);
        if (!owned_) return fail(OutputFailure::no_space);
        buffer_ = owned_.get();
    }
    // Opening for update keeps the existing contents past what is written; the file is shortened
    // only at close, through cut_back.
    int fd = robust_open(path_, O_RDWR | O_CLOEXEC);
    bool read_only = false;
    if (fd < 0) {
        // Reached only when opening read-write fails: connecting the file anyway moves the refusal
        // to the first line, where it is reported as read_only.
        fd = robust_open(path_, O_RDONLY | O_CLOEXEC);
        read_only = fd >= 0;
        if (fd >= 0 && is_directory(fd)) {
            // Never connect a directory: creating the file below fails with
            // the platform's reason.
            (void)close_descriptor(fd);
            fd = -1;
            read_only = false;
        }
        // Reached only when neither open succeeded: the file is created with mode 0666, reduced by
        // the process umask.
        if (fd < 0) fd = robust_open(path_, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) return fail(OutputFailure::open, errno);
    }
    fd_ = fd;
    read_only_ = read_only;
    // This decides how write_buffer writes: at base_ on a file, or at the current position (offset
    // -1) on a pipe.
    seekable_ = is_seekable(fd);
    base_ = 0;
    kept_ = 0;
    handed_over_.store(0);
    connect_unit(output_unit_number, {close_quietly, this});
    return true;
}

char* OutputUnit::begin_line(std::size_t max_chars, const char* format) noexcept {
    error_.format = format;
    if (error_.failure != OutputFailure::none) return nullptr;
    if (read_only_) {
        fail(OutputFailure::read_only);
        return nullptr;
    }
    // Two bytes are kept for the CR LF that end_line appends; a 64 KiB buffer takes lines of at
    // most 65534 characters.
    if (max_chars + 2 > capacity_) {
        fail(OutputFailure::line_too_long);
        return nullptr;
    }
    const std::size_t used = handed_over_.load(std::memory_order_relaxed);
    // The line is built in place after the last published line when it fits; otherwise the
    // published lines are flushed and the line starts at the front of the buffer.
    if (capacity_ - used >= max_chars + 2) return buffer_ + used;
    return flush() ? buffer_ : nullptr;
}

void OutputUnit::end_line(char* end) noexcept {
    *end++ = '\r';
    *end++ = '\n';
    // A handler that runs before this store sees the line as never written.
    handed_over_.store(static_cast<std::size_t>(end - buffer_), std::memory_order_release);
}

bool OutputUnit::flush() noexcept {
    const std::size_t size = handed_over_.load(std::memory_order_relaxed);
    off_t end = 0;
    // Bytes sent down a pipe cannot be sent again: there the handlers wait
    // for the write. On a file they may rewrite the same bytes meanwhile,
    // at the same offset, which leaves the same file.
    std::optional<SignalHold> hold;
    if (!seekable_) hold.emplace();
    const int error = write_buffer(size, end);
    // On a file the hold starts only after the write, but still covers the update of base_ and
    // handed_over_, so a handler never pairs the new base with the old count.
    if (!hold) hold.emplace();
    if (error != 0) {
        // After a partial write, kept_ marks the end of the last complete line that reached the
        // file; close_quietly cuts back there.
        kept_ = end;
        return fail(OutputFailure::write, error);
    }
    base_ = end;
    handed_over_.store(0, std::memory_order_relaxed);
    return true;
}

int OutputUnit::write_buffer(std::size_t size, off_t& end) const noexcept {
    std::size_t written = 0;
    const int error = write_fully(fd_, buffer_, size, seekable_ ? base_ : -1, written);
    // Example: with base_ 1000, size 300 and only 250 bytes written, end is 1000 plus the length
    // of the complete lines within those 250 bytes.
    end = base_ + static_cast<off_t>(error == 0 ? size : complete_lines(buffer_, written));
    return error;
}

bool OutputUnit::close() noexcept {
    if (fd_ < 0) return error_.failure == OutputFailure::none;
    // The flush comes before cut_back, so the cut lands just after this run's lines and removes
    // any older contents beyond them.
    if (error_.failure == OutputFailure::none && !read_only_ && flush()) {
        if (const int error = cut_back(fd_, base_); error != 0)
            fail(OutputFailure::truncate, error);
    }
    if (error_.failure != OutputFailure::none) {
        // The caller ends the run with its report; the exit hook then
        // finds the unit still connected and closes it quietly.
        return false;
    }
    const int fd = fd_;
    {
        // Disconnecting and clearing fd_ under one hold means a handler sees either a connected
        // unit with a live descriptor, or neither.
        const SignalHold hold;
        disconnect_unit(output_unit_number);
        fd_ = -1;
    }
    if (const int error = close_descriptor(fd); error != 0)
        return fail(OutputFailure::close, error);
    return true;
}

void OutputUnit::close_quietly(void* unit) noexcept {
    auto* self = static_cast<OutputUnit*>(unit);
    if (self->fd_ < 0) return;
    if (!self->read_only_) {
        off_t end = self->kept_;
        // After a failed write the buffer is not written again; the file is only cut back to
        // kept_, the last complete line known to have reached it.
        if (self->error_.failure != OutputFailure::write) {
            (void)self->write_buffer(self->handed_over_.load(std::memory_order_acquire), end);
        }
        (void)cut_back(self->fd_, end);
    }
    (void)close_descriptor(self->fd_);
    self->fd_ = -1;
}

}  // namespace rate
