#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <rate/whole_file.hpp>

#include "system_calls.hpp"

namespace rate {

namespace {

constexpr std::size_t most_per_read = std::size_t{1} << 24;

// Reads `fd` to its end into `file`, whose buffer holds `capacity` bytes.
int read_to_end(int fd, WholeFile& file, std::size_t capacity) {
    for (;;) {
        if (file.size == capacity) {
            // A pipe, or a file that grew: twice the room, the bytes moved.
            const std::size_t larger = std::max<std::size_t>(2 * capacity, std::size_t{1} << 16);
            std::unique_ptr<char[]> more(new char[larger]);
            if (file.size > 0) std::memcpy(more.get(), file.data.get(), file.size);
            file.data = std::move(more);
            capacity = larger;
        }
        const std::size_t room = std::min(capacity - file.size, most_per_read);
        const ssize_t n = robust_read(fd, file.data.get() + file.size, room);
        if (n < 0) return errno;
        if (n == 0) return 0;
        file.size += static_cast<std::size_t>(n);
    }
}

}  // namespace

WholeFile read_whole_file(const std::string& path) {
    WholeFile file;
    const bool standard_input = path == "-";
    const int fd = standard_input ? STDIN_FILENO : robust_open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        file.error = errno;
        return file;
    }
    if (is_directory(fd)) {
        file.error = EISDIR;
    } else {
        // A file says its size, and is read without moving; one byte more
        // sees its end.
        std::size_t capacity = 0;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            capacity = static_cast<std::size_t>(st.st_size) + 1;
            file.data.reset(new char[capacity]);
        }
        file.error = read_to_end(fd, file, capacity);
    }
    if (!standard_input) (void)close_descriptor(fd);
    if (file.error != 0) {
        file.data.reset();
        file.size = 0;
    }
    return file;
}

}  // namespace rate
