/*
 * Reads the rate file for unit 11 in chunks the size of its buffer, using either a buffer the
 * caller lends or one it allocates at open. Opening registers the unit in the open-units table, so
 * a fatal report or a signal handler can close its descriptor. Closing removes that record before
 * closing the descriptor, so the descriptor is closed only once.
 */
#include "input_unit.hpp"

#include <fcntl.h>

#include <cerrno>
#include <new>

#include "io_state.hpp"
#include "open_units.hpp"
#include "system_calls.hpp"

namespace rate {

InputUnit::InputUnit(std::size_t buffer_size) noexcept : buffer_size_(buffer_size) {}

InputUnit::InputUnit(std::span<char> buffer) noexcept
    : buffer_(buffer.data()), buffer_size_(buffer.size()) {}

InputUnit::~InputUnit() {
    close();
}

int InputUnit::open(const char* path) noexcept {
    if (buffer_ == nullptr) {
        // Allocated only when no buffer was lent; nothrow turns a failure into ENOMEM rather than
        // an exception in a noexcept function.
        owned_.reset(new (std::nothrow) char[buffer_size_]);
        if (!owned_) return ENOMEM;
        buffer_ = owned_.get();
    }
    // Read-only: the unit never writes, so it asks for no more.
    const int fd = robust_open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    if (is_directory(fd)) {
        (void)close_descriptor(fd);
        return EISDIR;
    }
    fd_ = fd;
    connect_unit(input_unit_number, {close_quietly, this});
    return 0;
}

Chunk InputUnit::next_chunk() noexcept {
    const ssize_t n = robust_read(fd_, buffer_, buffer_size_);
    // A failed read returns an empty chunk carrying errno; end of file gives a size of zero with
    // error 0.
    if (n < 0) return {buffer_, 0, errno};
    return {buffer_, static_cast<std::size_t>(n), 0};
}

void InputUnit::close() noexcept {
    if (fd_ < 0) return;
    // Disconnected first, so a handler that runs after this point cannot close the descriptor
    // again.
    disconnect_unit(input_unit_number);
    close_quietly(this);
}

void InputUnit::close_quietly(void* unit) noexcept {
    auto* self = static_cast<InputUnit*>(unit);
    (void)close_descriptor(self->fd_);
    self->fd_ = -1;
}

}  // namespace rate
