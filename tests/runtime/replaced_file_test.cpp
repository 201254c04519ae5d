// A replaced file: bytes and lines reach the output whole at
// commit or not at all, through a temporary file beside it.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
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

// A link that names no file yet, directly or through another link, makes
// that file, as opening it for writing would; the links stay.
TEST(ReplacedFile, MakesTheFileADanglingLinkNames) {
    TempDir dir;
    fs::create_directory(dir / "real");
    fs::create_symlink("real/target.csv", dir / "link.csv");
    fs::create_symlink(dir / "link.csv", dir / "link-to-link.csv");
    for (const char* name : {"link.csv", "link-to-link.csv"}) {
        SCOPED_TRACE(name);
        fs::remove(dir / "real" / "target.csv");
        ReplacedFile out((dir / name).string());
        ASSERT_TRUE(out.open()) << out.error();
        EXPECT_TRUE(out.write(name));
        ASSERT_TRUE(out.commit()) << out.error();
        EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
        EXPECT_TRUE(fs::is_symlink(dir / "link-to-link.csv"));
        EXPECT_EQ(read_file(dir / "real" / "target.csv"), name);
        EXPECT_EQ(listing(dir / "real"), std::vector<std::string>{"target.csv"});
    }
    fs::create_symlink("loop.csv", dir / "loop.csv");
    ReplacedFile loop((dir / "loop.csv").string());
    EXPECT_FALSE(loop.open());
    EXPECT_EQ(loop.error(), "cannot write " + (dir / "loop.csv").string() +
                                ": Too many levels of symbolic links");
}

// Root replacing another user's file leaves it theirs, mode and all.
TEST(ReplacedFile, KeepsTheOwnerOfTheFileItReplaces) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    TempDir dir;
    write_file(dir / "out.csv", "old");
    ASSERT_EQ(::chown((dir / "out.csv").c_str(), 65534, 65534), 0);
    ::chmod((dir / "out.csv").c_str(), 0640);
    ReplacedFile out((dir / "out.csv").string());
    ASSERT_TRUE(out.open());
    EXPECT_TRUE(out.write("new"));
    ASSERT_TRUE(out.commit()) << out.error();
    struct stat st {};
    ASSERT_EQ(::stat((dir / "out.csv").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(read_file(dir / "out.csv"), "new");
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

// Any signal that ends a process by default, before commit, removes the
// temporary file and ends the process by that signal; one that was ignored
// when the output was opened stays ignored, and the output is completed.
TEST(ReplacedFile, SignalRemovesTheTemporaryFileUnlessIgnored) {
    const int ending[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGPIPE, SIGALRM,
                          SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF};
    for (const int signal_number : ending) {
        SCOPED_TRACE(strsignal(signal_number));
        TempDir dir;
        write_file(dir / "out.csv", "old");
        const std::string path = (dir / "out.csv").string();
        const auto ended = rate::testing::run_in_child([&] {
            const rlimit no_core{0, 0};
            ::setrlimit(RLIMIT_CORE, &no_core);
            ReplacedFile out(path);
            if (!out.open() || !out.write("new")) ::_exit(3);
            ::raise(signal_number);
            ::_exit(4);
        });
        EXPECT_FALSE(ended.exited);
        EXPECT_EQ(ended.status, signal_number);
        EXPECT_EQ(read_file(dir / "out.csv"), "old");
        EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"out.csv"});
    }

    TempDir dir;
    write_file(dir / "out.csv", "old");
    const std::string path = (dir / "out.csv").string();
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

// Beyond the file size limit a program that ignores SIGXFSZ, as it is told
// to, gets a failed write it can report; the output stays as it was.
TEST(ReplacedFile, FileSizeLimitIsAFailedWrite) {
    TempDir dir;
    write_file(dir / "out.csv", "old");
    const std::string path = (dir / "out.csv").string();
    const auto r = rate::testing::run_in_child([&] {
        rate::ignore_file_size_signal();
        const rlimit limit{30'000, 30'000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ReplacedFile out(path);
        if (!out.open()) ::_exit(3);
        for (int i = 0; i < 10'000 && !out.failed(); ++i)
            (void)put_line(out, "a line of the tables");
        if (out.commit()) ::_exit(4);
        std::fputs(out.error().c_str(), stderr);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "cannot write " + path + ": File too large");
    EXPECT_EQ(read_file(dir / "out.csv"), "old");
    EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"out.csv"});
}

}  // namespace
