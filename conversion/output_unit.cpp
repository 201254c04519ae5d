/*
 * Writes the output file in whole lines through one buffer. Callers pair begin_line, which gives
 * room in the buffer, with end_line, which ends the line with CR LF and publishes it in
 * handed_over_. Flushes go to base_, the file offset of the buffer's start. close flushes,
 * truncates and reports every error; close_quietly, for handlers and the destructor, writes what
 * was handed over and ignores errors. The calls go open, then lines, then close.
 */
#include "output_unit.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "fatal_report.hpp"
#include "units.hpp"

namespace rate {

// handed_over_ is read from signal handlers, which is sound only for a lock-free atomic.
static_assert(std::atomic<std::size_t>::is_always_lock_free);

OutputUnit::OutputUnit(const char* path, std::size_t buffer_size)
    : path_(path), buffer_(new char[buffer_size]), capacity_(buffer_size) {}

// Only reached while still open, as when the run ends without close.
OutputUnit::~OutputUnit() {
    if (fd_ >= 0) {
        disconnect_output();
        close_quietly();
    }
}

void OutputUnit::open(const Transfer& latest) {
    int fd = ::open(path_, O_RDWR | O_CLOEXEC);
    bool read_only = false;
    if (fd < 0) {
        // Falls back to read-only; the first begin_line then refuses to write.
        fd = ::open(path_, O_RDONLY | O_CLOEXEC);
        read_only = fd >= 0;
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            // Never connect a directory: creating the file below fails with
            // the platform's reason.
            ::close(fd);
            fd = -1;
            read_only = false;
        }
        // Creating truncates, but only when neither update nor read-only opening gave a file.
        if (fd < 0) fd = ::open(path_, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) fatal_errno("open", errno, state(latest));
    }
    // The fields change under a SignalHold, so a handler never sees the unit half set up.
    SignalHold hold;
    fd_ = fd;
    read_only_ = read_only;
    // seekable_ selects pwrite at base_ or plain write.
    seekable_ = ::lseek(fd, 0, SEEK_CUR) >= 0;
    failed_ = false;
    base_ = 0;
    kept_ = 0;
    handed_over_.store(0);
    connect_output(this);
}

char* OutputUnit::begin_line(std::size_t max_chars, const char* format) {
    if (read_only_) fatal("list output start", "can't write file", state(list_write_start));
    line_format_ = format;
    // The 2 is room for CR LF; a line that cannot fit even in an empty buffer is fatal.
    if (max_chars + 2 > capacity_) {
        fatal("malloc failure", "out of free space", state(sequential_write(format)));
    }
    const std::size_t used = handed_over_.load(std::memory_order_relaxed);
    // A line that does not fit goes to the start of the buffer after a flush: with capacity 65536,
    // used 65000 and max_chars 600, 602 > 536, so the buffer is flushed first.
    if (capacity_ - used < max_chars + 2) {
        if (int error = flush(); error != 0) {
            fatal_errno("write", error, state(sequential_write(format)));
        }
        return buffer_.get();
    }
    return buffer_.get() + used;
}

// The 2 bytes are always there, as begin_line reserved them.
void OutputUnit::end_line(char* end) noexcept {
    *end++ = '\r';
    *end++ = '\n';
    // A handler that runs before this store sees the line as never written.
    handed_over_.store(static_cast<std::size_t>(end - buffer_.get()), std::memory_order_release);
}

// `written` counts the bytes that reached the file, even when an error is returned; a write that
// makes no progress counts as EIO.
int OutputUnit::write_out(std::size_t size, std::size_t& written) noexcept {
    const char* data = buffer_.get();
    written = 0;
    while (written < size) {
        // pwrite at a fixed offset: a handler that interrupts it and writes
        // the same bytes again leaves the same file.
        ssize_t n = seekable_ ? ::pwrite(fd_, data + written, size - written,
                                         base_ + static_cast<off_t>(written))
                              : ::write(fd_, data + written, size - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

int OutputUnit::flush() noexcept {
    // After one failure nothing more is written.
    if (failed_) return EIO;
    const std::size_t size = handed_over_.load(std::memory_order_relaxed);
    std::size_t written = 0;
    // Bytes sent down a pipe cannot be sent again: there the handlers wait
    // for the write. On a file they may rewrite the same bytes meanwhile.
    std::optional<SignalHold> hold;
    if (!seekable_) hold.emplace();
    const int error = write_out(size, written);
    // On a file the hold starts only after the write, so the bookkeeping below is not interrupted.
    if (!hold) hold.emplace();
    if (error != 0) {
        // Keep only the complete lines that reached the file.
        const char* data = buffer_.get();
        std::size_t complete = written;
        // Cuts back to the last newline: if 130 bytes were written and the last newline is byte
        // 119, 120 are kept.
        while (complete > 0 && data[complete - 1] != '\n')
            --complete;
        kept_ = base_ + static_cast<off_t>(complete);
        failed_ = true;
        return error;
    }
    // The buffer's contents are now in the file, so the next flush starts at base_ + size from an
    // empty buffer.
    base_ += static_cast<off_t>(size);
    handed_over_.store(0, std::memory_order_relaxed);
    return 0;
}

void OutputUnit::close() {
    // The state is taken before flushing, so a failure reports the last line's format.
    const IoState st = state(sequential_write(line_format_));
    if (int error = flush(); error != 0) fatal_errno("write", error, st);
    struct stat info {};
    // Only a regular file longer than what was written is cut, which removes old contents left by
    // an update in place.
    if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > base_ &&
        ::ftruncate(fd_, base_) != 0) {
        fatal("endfile", "truncation failed in endfile", st);
    }
    int fd = fd_;
    {
        // fd_ is cleared under the hold, so a handler cannot close the descriptor a second time.
        SignalHold hold;
        disconnect_output();
        fd_ = -1;
    }
    if (::close(fd) != 0) fatal_errno("close", errno, st);
}

void OutputUnit::close_quietly() noexcept {
    if (fd_ < 0) return;
    if (!read_only_) {
        // After a failed flush the file keeps only the complete lines recorded in kept_.
        off_t end = kept_;
        if (!failed_) {
            // Acquire pairs with the release in end_line, so the bytes of every line counted here
            // are visible.
            const std::size_t size = handed_over_.load(std::memory_order_acquire);
            std::size_t written = 0;
            if (write_out(size, written) == 0) {
                end = base_ + static_cast<off_t>(size);
            } else {
                const char* data = buffer_.get();
                // As in flush, a partial write keeps only whole lines.
                while (written > 0 && data[written - 1] != '\n')
                    --written;
                end = base_ + static_cast<off_t>(written);
            }
        }
        struct stat info {};
        // The truncation result is ignored; a failure leaves the file as it is.
        if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > end) {
            (void)::ftruncate(fd_, end);
        }
    }
    ::close(fd_);
    fd_ = -1;
}

}  // namespace rate
