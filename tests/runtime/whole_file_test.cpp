// A whole file in memory: regular files of any size, pipes read to their
// end, and the errno value of what cannot be read.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <rate/whole_file.hpp>
#include <string>
#include <thread>

#include "support/test_support.hpp"

namespace {

using rate::read_whole_file;
using rate::testing::TempDir;
using rate::testing::write_file;

// Sizes around the reads' pieces and the first guess of a pipe's size.
TEST(WholeFile, ReadsRegularFilesOfEverySizeExactly) {
    TempDir dir;
    for (const std::size_t size : {0u, 1u, 65'535u, 65'536u, 1'048'577u, 3'000'001u}) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7 + i / 251);
        write_file(dir / "f", bytes);
        const rate::WholeFile file = read_whole_file((dir / "f").string());
        EXPECT_EQ(file.error, 0) << size;
        EXPECT_TRUE(file.text() == bytes) << size;
    }
}

// A FIFO says no size and gives its bytes in pieces as the writer sends them.
TEST(WholeFile, ReadsAFifoToItsEnd) {
    TempDir dir;
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string sent;
    for (int i = 0; i < 50'000; ++i)
        sent += std::to_string(i) + "\n";
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        for (std::size_t at = 0; at < sent.size(); at += 4093) {
            const std::size_t n = std::min<std::size_t>(4093, sent.size() - at);
            if (::write(fd, sent.data() + at, n) != static_cast<ssize_t>(n)) break;
        }
        ::close(fd);
    });
    const rate::WholeFile file = read_whole_file(fifo);
    writer.join();
    EXPECT_EQ(file.error, 0);
    EXPECT_TRUE(file.text() == sent);
}

TEST(WholeFile, SaysWhyAFileCannotBeRead) {
    TempDir dir;
    EXPECT_EQ(read_whole_file((dir / "missing").string()).error, ENOENT);
    EXPECT_EQ(read_whole_file(dir.path().string()).error, EISDIR);
}

}  // namespace
