/*
 * Wraps the system calls the units need. open and read retry on EINTR, and write_fully also loops
 * over partial writes; the others reduce a result to a flag or an errno value.
 */
#include "system_calls.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rate {

int robust_open(const char* path, int flags, mode_t mode) noexcept {
    for (;;) {
        const int fd = ::open(path, flags, mode);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

bool is_directory(int fd) noexcept {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

ssize_t robust_read(int fd, void* buffer, std::size_t size) noexcept {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

int write_fully(int fd, const char* data, std::size_t size, off_t offset,
                std::size_t& written) noexcept {
    written = 0;
    while (written < size) {
        // With an offset, each pwrite aims at offset + written, so a partial write resumes where
        // it stopped: with offset 100 and 40 of 64 bytes taken, the next call writes 24 bytes at
        // 140.
        const ssize_t n = offset >= 0 ? ::pwrite(fd, data + written, size - written,
                                                 offset + static_cast<off_t>(written))
                                      : ::write(fd, data + written, size - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write that takes nothing would loop for ever.
        if (n == 0) return EIO;
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

int close_descriptor(int fd) noexcept {
    if (::close(fd) == 0 || errno == EINTR) return 0;
    return errno;
}

bool is_seekable(int fd) noexcept {
    // A pipe or socket fails lseek, so any negative position counts as not seekable.
    return ::lseek(fd, 0, SEEK_CUR) >= 0;
}

int cut_back(int fd, off_t end) noexcept {
    struct stat st {};
    // A failed fstat, a non-regular file or one no longer than end is left as it is and returns 0:
    // size 10 with end 10 returns at once.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= end) return 0;
    for (;;) {
        if (::ftruncate(fd, end) == 0) return 0;
        if (errno != EINTR) return errno;
    }
}

std::size_t complete_lines(const char* data, std::size_t size) noexcept {
    // Scans back to the last '\n': "ab\ncd" gives 3, and text with no line end gives 0.
    while (size > 0 && data[size - 1] != '\n')
        --size;
    return size;
}

void write_to_stderr(const char* text, std::size_t size) noexcept {
    std::size_t written = 0;
    (void)write_fully(STDERR_FILENO, text, size, -1, written);
}

void advise_huge_pages(void* start, std::size_t size) noexcept {
#if defined(MADV_HUGEPAGE)
    (void)::madvise(start, size, MADV_HUGEPAGE);
#else
    (void)start;
    (void)size;
#endif
}

}  // namespace rate
