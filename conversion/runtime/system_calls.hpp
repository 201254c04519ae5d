#pragma once
// The system calls of the units, each in one wrapper that owns EINTR and
// partial transfers, so that nothing else loops on errno. All of them are
// async-signal-safe: the fatal report and the signal handlers use them too.

#include <sys/types.h>

#include <cstddef>

namespace rate {

// open(2), retried when interrupted; a descriptor, or -1 with errno set.
int robust_open(const char* path, int flags, mode_t mode = 0) noexcept;

// Whether an open descriptor is a directory.
bool is_directory(int fd) noexcept;

// read(2), retried when interrupted: the bytes read (0 at the end), or -1
// with errno set.
ssize_t robust_read(int fd, void* buffer, std::size_t size) noexcept;

// Writes all `size` bytes, at `offset` with pwrite(2), or where the file
// stands with write(2) when `offset` is negative. Returns 0, or the errno
// value of the failure; `written` is what got through either way.
int write_fully(int fd, const char* data, std::size_t size, off_t offset,
                std::size_t& written) noexcept;

// close(2). An interrupted close has closed the descriptor all the same on
// this platform: it is never retried, and counts as success. Returns 0 or
// the errno value.
int close_descriptor(int fd) noexcept;

// Whether the descriptor can be positioned (a file, not a pipe).
bool is_seekable(int fd) noexcept;

// Cuts a regular file back to `end` bytes if it is longer; anything else is
// left alone. Returns 0, or the errno value of a failed truncation.
int cut_back(int fd, off_t end) noexcept;

// The length of the longest prefix of `data` that ends with a line end.
std::size_t complete_lines(const char* data, std::size_t size) noexcept;

// Asks that the memory of `size` bytes from `start`, which is page-aligned,
// be given in huge pages at its first touch, where the kernel allows that;
// a refusal changes nothing. Only whole huge pages inside can be given so.
void advise_huge_pages(void* start, std::size_t size) noexcept;

// Writes `text` to standard error, ignoring failures.
void write_to_stderr(const char* text, std::size_t size) noexcept;

}  // namespace rate
