// Opening with status "unknown", closing with the cut-back, and what the file
// holds when a failure or an interrupt ends the run.

#include "output_unit.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <rate/table_writer.hpp>
#include <string>

#include "open_units.hpp"
#include "signals.hpp"
#include "support/test_support.hpp"

namespace rate {
namespace {

using testing::put_line;
using testing::read_file;
using testing::run_in_child;
using testing::TempDir;
using testing::write_file;

// Lines "line 0001" ... of 9 characters and CR LF.
std::string numbered(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "line %04d", n);
    return buf;
}
std::string numbered_lines(int count) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += numbered(i) + "\r\n";
    return s;
}

TEST(OutputUnit, RebuildsTheFileWhateverItHeld) {
    struct Case {
        const char* what;
        bool exists;
        std::string old;
    } table[] = {
        {"missing file is created", false, ""},
        {"longer file is cut back", true, std::string(100'000, 'x')},
        {"shorter file", true, "old\r\n"},
        {"equal length", true, std::string(numbered_lines(3000).size(), 'y')},
        {"empty file", true, ""},
    };
    for (const auto& c : table) {
        TempDir dir;
        const auto path = dir / "out.csv";
        if (c.exists) write_file(path, c.old);
        {
            OutputUnit unit(path.c_str(), 4096);
            ASSERT_TRUE(unit.open()) << c.what;
            for (int i = 0; i < 3000; ++i)
                put_line(unit, numbered(i));
            EXPECT_TRUE(unit.close()) << c.what;
        }
        EXPECT_EQ(read_file(path), numbered_lines(3000)) << c.what;
    }
}

// What the unit says failed, and what becomes of the file. The whole
// program's reports for these are pinned by the fault table.
TEST(OutputUnit, RefusalsSayWhatFailed) {
    struct Refusal {
        const char* what;
        std::function<std::filesystem::path(const TempDir&)> prepare;  // the path to open
        OutputFailure failure;
        int error;
    } table[] = {
        {"a directory of that name",
         [](const TempDir& d) {
             std::filesystem::create_directory(d / "out.csv");
             return d / "out.csv";
         },
         OutputFailure::open, EISDIR},
        {"a folder that may not be written",
         [](const TempDir& d) {
             std::filesystem::create_directory(d / "locked");
             ::chmod((d / "locked").c_str(), 0555);
             return d / "locked" / "out.csv";
         },
         OutputFailure::open, EACCES},
        {"a file that may only be read",
         [](const TempDir& d) {
             write_file(d / "out.csv", "old contents\r\n");
             ::chmod((d / "out.csv").c_str(), 0444);
             return d / "out.csv";
         },
         OutputFailure::read_only, 0},
        {"a full disk",
         [](const TempDir& d) {
             std::filesystem::create_symlink("/dev/full", d / "out.csv");
             return d / "out.csv";
         },
         OutputFailure::write, ENOSPC},
    };
    for (const auto& c : table) {
        TempDir dir;
        ::chmod(dir.path().c_str(), 0755);
        const auto path = c.prepare(dir);
        const bool was_there = std::filesystem::exists(path);
        const bool regular = std::filesystem::is_regular_file(path);
        const std::string before = regular ? read_file(path) : "";
        // Unprivileged, so that file permissions bite when the tests run as root.
        const auto r = run_in_child([&] {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
            OutputUnit unit(path.c_str(), 4096);
            bool ok = unit.open();
            if (ok) {
                ok = put_line(unit, " Slip (m) and Rake (Deg) of Time Window 1", list_io) &&
                     put_line(unit, "W 1,   0.50000,", row_format) && unit.close();
            }
            const OutputError& e = unit.error();
            std::printf("%d %d %s", static_cast<int>(e.failure), e.error,
                        e.format != nullptr ? e.format : "-");
            std::fflush(stdout);
            ::_exit(ok ? 1 : 0);
        });
        ASSERT_TRUE(r.exited) << c.what;
        EXPECT_EQ(r.status, 0) << c.what;
        const char* format = c.failure == OutputFailure::open        ? "-"
                             : c.failure == OutputFailure::read_only ? list_io
                                                                     : row_format;
        EXPECT_EQ(r.out, std::to_string(static_cast<int>(c.failure)) + " " +
                             std::to_string(c.error) + " " + format)
            << c.what;
        // Nothing created, nothing changed.
        EXPECT_EQ(std::filesystem::exists(path), was_there) << c.what;
        if (regular) {
            EXPECT_EQ(read_file(path), before) << c.what;
        }
    }
}

// A write cut short by the file size limit: the unit says so, and once the
// open units are closed, as the fatal report closes them, the file keeps
// only the complete lines that reached it.
TEST(OutputUnit, FailedWriteKeepsCompleteLinesOnly) {
    TempDir dir;
    const auto path = dir / "out.csv";
    write_file(path, std::string(50'000, 'z'));  // an old, longer file
    const auto r = run_in_child([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{10'005, 10'005};  // not a multiple of the 11-byte lines
        ::setrlimit(RLIMIT_FSIZE, &limit);
        OutputUnit unit(path.c_str(), 4096);
        if (!unit.open()) ::_exit(2);
        bool ok = true;
        for (int i = 0; i < 3000 && ok; ++i)
            ok = put_line(unit, numbered(i));
        ok = ok && unit.close();
        const bool said =
            unit.error().failure == OutputFailure::write && unit.error().error == EFBIG;
        close_all_units();
        ::_exit(!ok && said ? 0 : 3);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(path), numbered_lines(909));  // 909 * 11 = 9999 bytes
}

// A signal between lines over an older, longer file: the file holds exactly
// the lines handed over, cut back, the line being built lost. An interrupt
// or termination request says so and exits with 1; every other signal that
// ends a process by default ends it so, silently, as it would have.
TEST(OutputUnit, EndingSignalKeepsTheLinesHandedOver) {
    struct Case {
        int signal_number;
        int status;  // exit status, or 0 when the signal ends the process
        const char* message;
    };
    const Case table[] = {
        {SIGINT, 1, "Interrupt\n"},
        {SIGTERM, 1, "Killed\n"},  // the four handlers' two
        {SIGHUP, 0, ""},
        {SIGQUIT, 0, ""},
        {SIGPIPE, 0, ""},
        {SIGALRM, 0, ""},
        {SIGUSR1, 0, ""},
        {SIGUSR2, 0, ""},
        {SIGXCPU, 0, ""},
        {SIGVTALRM, 0, ""},
        {SIGPROF, 0, ""},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(strsignal(c.signal_number));
        TempDir dir;
        const auto path = dir / "out.csv";
        write_file(path, std::string(100'000, 'z'));
        const auto r = run_in_child([&] {
            const rlimit no_core{0, 0};
            ::setrlimit(RLIMIT_CORE, &no_core);
            start_up();
            OutputUnit unit(path.c_str(), 4096);
            if (!unit.open()) ::_exit(2);
            for (int i = 0; i < 1000; ++i)
                put_line(unit, numbered(i));
            char* p = unit.begin_line(20, list_io);
            std::memcpy(p, "half a line", 11);
            std::raise(c.signal_number);
        });
        EXPECT_EQ(r.exited, c.status != 0);
        EXPECT_EQ(r.status, c.status != 0 ? c.status : c.signal_number);
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(read_file(path), numbered_lines(1000));
    }
}

TEST(OutputUnit, AbortSignalClosesTheUnitsToo) {
    TempDir dir;
    const auto path = dir / "out.csv";
    const auto r = run_in_child([&] {
        start_up();
        OutputUnit unit(path.c_str(), 4096);
        if (!unit.open()) ::_exit(2);
        for (int i = 0; i < 10; ++i)
            put_line(unit, numbered(i));
        std::raise(SIGABRT);
    });
    EXPECT_FALSE(r.exited);
    EXPECT_EQ(r.status, SIGABRT);
    EXPECT_EQ(r.err, "IOT Trap\n");
    EXPECT_EQ(read_file(path), numbered_lines(10));
}

}  // namespace
}  // namespace rate
