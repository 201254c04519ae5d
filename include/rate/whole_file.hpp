#pragma once
// A whole file read into memory in one pass, for tools that look at a rate
// file's bytes more than once (the reader, then the text a diagnostic
// quotes): a pipe, a FIFO or standard input is read once, like a file. The
// memory is not cleared first: every byte of it is read.
//
//     read_whole_file("model.dat")   the file's bytes
//     read_whole_file("-")           standard input, to its end
//     read_whole_file("missing")     error = ENOENT, no bytes

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace rate {

// Frees what holds a whole file's bytes, however it was had.
struct WholeFileRelease {
    std::size_t mapped = 0;  // bytes mapped, 0 for memory from new[]
    void operator()(char* p) const noexcept;
};

struct WholeFile {
    std::unique_ptr<char[], WholeFileRelease> data;
    std::size_t size = 0;
    int error = 0;  // errno value of a failed open or read; 0 when whole

    [[nodiscard]] bool ok() const noexcept { return error == 0; }
    [[nodiscard]] std::string_view text() const noexcept { return {data.get(), size}; }
};

// Runs out of memory as std::bad_alloc.
WholeFile read_whole_file(const std::string& path);

}  // namespace rate
