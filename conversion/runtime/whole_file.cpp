#include <fcntl.h>
#include <sys/mman.h>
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
constexpr std::size_t huge_page = std::size_t{1} << 21;

// Room for a file's bytes: mapped memory in huge pages where the kernel
// grants them, for a file large enough (first touches of small pages cost
// more than reading the file); else new[]. Never cleared.
std::unique_ptr<char[], WholeFileRelease> room_for(std::size_t bytes) {
    if (bytes >= huge_page) {
        const std::size_t length = (bytes + huge_page - 1) / huge_page * huge_page;
        void* p =
            ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) {
            advise_huge_pages(p, length);
            return {static_cast<char*>(p), WholeFileRelease{length}};
        }
    }
    return {new char[bytes], WholeFileRelease{0}};
}

// Reads `fd` to its end into `file`, whose buffer holds `capacity` bytes.
int read_to_end(int fd, WholeFile& file, std::size_t capacity) {
    for (;;) {
        if (file.size == capacity) {
            // A pipe, or a file that grew: twice the room, the bytes moved.
            const std::size_t larger = std::max<std::size_t>(2 * capacity, std::size_t{1} << 16);
            auto more = room_for(larger);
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

void WholeFileRelease::operator()(char* p) const noexcept {
    if (mapped != 0) {
        (void)::munmap(p, mapped);
    } else {
        delete[] p;
    }
}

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
            file.data = room_for(capacity);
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
