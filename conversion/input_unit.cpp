/*
 * Reads the input file through one owned buffer: it opens it read-only, refuses a directory, and
 * returns each read as a chunk carrying its size and errno value.
 */
#include "input_unit.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "units.hpp"

namespace rate {

InputUnit::InputUnit(std::size_t buffer_size)
    : buffer_(new char[buffer_size]), buffer_size_(buffer_size) {}

InputUnit::~InputUnit() {
    close();
}

int InputUnit::open(const char* path) noexcept {
    // Read-only: the unit never writes, so it asks for no more.
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    // The errno value of the failed open is returned as the result.
    if (fd < 0) return errno;
    struct stat st {};
    // A read-only open of a directory succeeds, so it is caught here; a failing fstat is not
    // treated as an error.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
    fd_ = fd;
    connect_input(fd);
    return 0;
}

Chunk InputUnit::next_chunk() noexcept {
    for (;;) {
        ssize_t n = ::read(fd_, buffer_.get(), buffer_size_);
        // A size of 0 with error 0 means end of file; EINTR is retried, and any other error comes
        // back with size 0.
        if (n >= 0) return {buffer_.get(), static_cast<std::size_t>(n), 0};
        if (errno != EINTR) return {buffer_.get(), 0, errno};
    }
}

void InputUnit::close() noexcept {
    // Does nothing once closed, so calling it from the destructor after an explicit close is
    // harmless.
    if (fd_ < 0) return;
    disconnect_input();
    ::close(fd_);
    fd_ = -1;
}

}  // namespace rate
