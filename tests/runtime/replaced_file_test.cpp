// A replaced file: bytes and lines reach the output whole at
// commit or not at all, through a temporary file beside it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <rate/replaced_file.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.hpp"

namespace fs = std::filesystem;
using rate::ReplacedFile;
using rate::testing::listing;
using rate::testing::put_line;
using rate::testing::read_file;
using rate::testing::TempDir;
using rate::testing::write_file;

namespace {

mode_t mode_of(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Lines longer than the buffer and writes larger than it, mixed with small
// ones, arrive in order; nothing shows under the output's name before commit.
TEST(ReplacedFile, WritesLinesAndBytesInOrderAndRenamesAtCommit) {
    TempDir dir;
    const mode_t old_mask = ::umask(022);
    const std::string long_line(100'000, 'x');
    const std::string big_bytes(200'000, 'y');
    {
        ReplacedFile out((dir / "out.csv").string());
        ASSERT_TRUE(out.open());
        EXPECT_TRUE(out.write("head\n"));
        EXPECT_TRUE(put_line(out, "a line"));
        EXPECT_TRUE(put_line(out, long_line));
        EXPECT_TRUE(out.write(big_bytes));
        EXPECT_TRUE(put_line(out, ""));
        const auto during = listing(dir.path());
        ASSERT_EQ(during.size(), 1u);
        EXPECT_TRUE(during[0].starts_with(".out.csv.")) << during[0];
        ASSERT_TRUE(out.commit()) << out.error();
    }
    ::umask(old_mask);
    EXPECT_TRUE(read_file(dir / "out.csv") ==
                "head\na line\r\n" + long_line + "\r\n" + big_bytes + "\r\n");
    EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"out.csv"});
    EXPECT_EQ(mode_of(dir / "out.csv"), 0644u);
}

// A replaced file keeps its permissions; one that may be read by its owner
// alone stays so.
TEST(ReplacedFile, KeepsThePermissionsOfTheFileItReplaces) {
    TempDir dir;
    write_file(dir / "out.csv", "old");
    ::chmod((dir / "out.csv").c_str(), 0640);
    ReplacedFile out((dir / "out.csv").string());
    ASSERT_TRUE(out.open());
    EXPECT_TRUE(out.write("new"));
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(read_file(dir / "out.csv"), "new");
    EXPECT_EQ(mode_of(dir / "out.csv"), 0640u);
}

TEST(ReplacedFile, AbortOrDestructionBeforeCommitLeavesTheOutputAsItWas) {
    TempDir dir;
    write_file(dir / "out.csv", "old");
    {
        ReplacedFile out((dir / "out.csv").string());
        ASSERT_TRUE(out.open());
        EXPECT_TRUE(out.write(std::string(100'000, 'z')));
        out.abort();
        EXPECT_FALSE(out.commit());
    }
    {
        ReplacedFile out((dir / "out.csv").string());
        ASSERT_TRUE(out.open());
        EXPECT_TRUE(put_line(out, "never"));
    }
    EXPECT_EQ(read_file(dir / "out.csv"), "old");
    EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"out.csv"});
}

// The file a link names is replaced, beside itself; the link stays.
TEST(ReplacedFile, ReplacesTheFileALinkNames) {
    TempDir dir;
    fs::create_directory(dir / "real");
    write_file(dir / "real" / "target.csv", "old");
    fs::create_symlink("real/target.csv", dir / "link.csv");
    ReplacedFile out((dir / "link.csv").string());
    ASSERT_TRUE(out.open());
    EXPECT_EQ(listing(dir / "real").size(), 2u);
    EXPECT_TRUE(out.write("new"));
    ASSERT_TRUE(out.commit());
    EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
    EXPECT_EQ(read_file(dir / "real" / "target.csv"), "new");
    EXPECT_EQ(listing(dir / "real"), std::vector<std::string>{"target.csv"});
}

// No rename can stand in for writing to a pipe: it is written directly, and
// stays a pipe.
TEST(ReplacedFile, WritesAPipeDirectly) {
    TempDir dir;
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = read_file(fifo); });
    {
        ReplacedFile out(fifo.string());
        ASSERT_TRUE(out.open());
        EXPECT_TRUE(put_line(out, "through the pipe"));
        EXPECT_TRUE(out.commit());
    }
    reader.join();
    EXPECT_EQ(received, "through the pipe\r\n");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"pipe"});
}

TEST(ReplacedFile, RefusesAFolder) {
    TempDir dir;
    fs::create_directory(dir / "tables");
    ReplacedFile out((dir / "tables").string());
    EXPECT_FALSE(out.open());
    EXPECT_EQ(out.error(), "cannot write " + (dir / "tables").string() + ": Is a directory");
    EXPECT_EQ(out.begin_line(10, "list io"), nullptr);
    EXPECT_FALSE(out.write("x"));
    EXPECT_FALSE(out.commit());
    EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"tables"});
}

// A termination request before commit removes the temporary file and ends
// the process by that signal; a hang-up that was ignored when the output was
// opened stays ignored, and the output is completed.
TEST(ReplacedFile, SignalRemovesTheTemporaryFileUnlessIgnored) {
    TempDir dir;
    write_file(dir / "out.csv", "old");
    const std::string path = (dir / "out.csv").string();
    const auto ended = rate::testing::run_in_child([&] {
        ReplacedFile out(path);
        if (!out.open() || !out.write("new")) ::_exit(3);
        ::raise(SIGTERM);
        ::_exit(4);
    });
    EXPECT_FALSE(ended.exited);
    EXPECT_EQ(ended.status, SIGTERM);
    EXPECT_EQ(read_file(dir / "out.csv"), "old");
    EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"out.csv"});

    const auto ignored = rate::testing::run_in_child([&] {
        std::signal(SIGHUP, SIG_IGN);
        ReplacedFile out(path);
        if (!out.open() || !out.write("new")) ::_exit(3);
        ::raise(SIGHUP);
        ::_exit(out.commit() ? 0 : 5);
    });
    EXPECT_TRUE(ignored.exited);
    EXPECT_EQ(ignored.status, 0);
    EXPECT_EQ(read_file(dir / "out.csv"), "new");
}

}  // namespace
