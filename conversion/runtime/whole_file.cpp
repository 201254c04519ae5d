#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <rate/whole_file.hpp>

#include "system_calls.hpp"

namespace rate {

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
        // A file says its size, and is read without growing the string; a
        // pipe says nothing, and the string doubles as it fills.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
            file.bytes.reserve(static_cast<std::size_t>(st.st_size) + 1);
        constexpr std::size_t most_per_read = std::size_t{1} << 20;
        for (;;) {
            const std::size_t used = file.bytes.size();
            if (file.bytes.capacity() == used) file.bytes.reserve(2 * used + most_per_read);
            const std::size_t room = std::min(file.bytes.capacity() - used, most_per_read);
            file.bytes.resize(used + room);
            const ssize_t n = robust_read(fd, file.bytes.data() + used, room);
            file.bytes.resize(used + static_cast<std::size_t>(n > 0 ? n : 0));
            if (n <= 0) {
                if (n < 0) file.error = errno;
                break;
            }
        }
    }
    if (!standard_input) (void)close_descriptor(fd);
    if (file.error != 0) file.bytes.clear();
    return file;
}

}  // namespace rate
