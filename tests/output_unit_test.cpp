// Opening with status "unknown", closing with the cut-back, and what the file
// holds when a failure or an interrupt ends the run.

#include "output_unit.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "signals.hpp"
#include "test_support.hpp"

namespace rate {
namespace {

using testing::read_file;
using testing::run_in_child;
using testing::TempDir;
using testing::write_file;

// Asks the unit for room for exactly text.size() bytes in the given format, copies the text in and
// passes the end pointer back. The expected files show CR LF after every line, which the text
// never carries, so end_line is where the line end is added.
void put_line(OutputUnit& unit, const std::string& text, const char* format = list_io) {
    char* p = unit.begin_line(text.size(), format);
    std::memcpy(p, text.data(), text.size());
    unit.end_line(p + text.size());
}

// Lines "line 0001" ... of 9 characters and CR LF.
std::string numbered(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "line %04d", n);
    return buf;
}
// Builds the content the unit should leave behind: count lines of 11 bytes each, so 3000 lines
// make 33000 bytes and 909 lines make 9999.
std::string numbered_lines(int count) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += numbered(i) + "\r\n";
    return s;
}

TEST(OutputUnit, RebuildsTheFileWhateverItHeld) {
    // One case for each state the path can be in before opening. In every case the result must be
    // exactly the 33000 new bytes: a 100000-byte file is cut back, and an equal-length file is
    // overwritten with no old byte left.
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
        // A fresh directory for each case, so no case sees another's file.
        TempDir dir;
        const auto path = dir / "out.csv";
        if (c.exists) write_file(path, c.old);
        {
            // The unit lives in an inner block so that it is closed and destroyed before the file
            // is read back.
            OutputUnit unit(path.c_str(), 4096);
            unit.open(list_read);
            for (int i = 0; i < 3000; ++i)
                put_line(unit, numbered(i));
            unit.close();
        }
        EXPECT_EQ(read_file(path), numbered_lines(3000)) << c.what;
    }
}

// One case of a path the unit cannot write. prepare builds the obstacle in the temporary directory
// and returns the path to open. unprivileged marks cases whose permission bits hold only for a
// user other than root. first_line is the report's first line, and open_fails chooses between the
// report's reading and writing last lines.
struct Refusal {
    const char* what;
    std::function<std::filesystem::path(const TempDir&)> prepare;  // returns the path to open
    bool unprivileged;
    std::string first_line;
    bool open_fails;  // else the first write fails
};

TEST(OutputUnit, RefusalsEndTheRunWithTheReport) {
    const Refusal table[] = {
        {"a directory of that name",
         [](const TempDir& d) {
             std::filesystem::create_directory(d / "out.csv");
             return d / "out.csv";
         },
         false, "open: Is a directory", true},
        {"a folder that may not be written",
         [](const TempDir& d) {
             std::filesystem::create_directory(d / "locked");
             ::chmod((d / "locked").c_str(), 0555);
             return d / "locked" / "out.csv";
         },
         true, "open: Permission denied", true},
        {"a file that may only be read",
         [](const TempDir& d) {
             write_file(d / "out.csv", "old contents\r\n");
             ::chmod((d / "out.csv").c_str(), 0444);
             return d / "out.csv";
         },
         true, "list output start: can't write file", false},
    };
    for (const auto& c : table) {
        TempDir dir;
        ::chmod(dir.path().c_str(), 0755);
        const auto path = c.prepare(dir);
        // Records what was at the path beforehand, skipping directories, which are not read as
        // files, so the test can show afterwards that the refusal created and changed nothing.
        const bool was_there = std::filesystem::exists(path);
        const std::string before =
            was_there && !std::filesystem::is_directory(path) ? read_file(path) : "";
        const auto r = run_in_child([&] {
            // As root the permission bits would not stop the unit, so the child drops to group and
            // then user 65534. The group goes first, because a process that is no longer root
            // cannot change its group. If either call fails, the child exits with 99, and the
            // checks below then fail because the child exited instead of being killed by SIGABRT.
            if (c.unprivileged && ::geteuid() == 0 &&
                (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                ::_exit(99);
            }
            OutputUnit unit(path.c_str());
            unit.open(list_read);
            put_line(unit, " Slip (m) and Rake (Deg) of Time Window 1");
            unit.close();
        });
        EXPECT_FALSE(r.exited) << c.what << ": " << r.status;
        EXPECT_EQ(r.status, SIGABRT) << c.what;
        const std::string state =
            "apparent state: unit 12 named " + path.string() + "\nlast format: list io\n";
        // A failed open reports that the unit was last reading, matching the list_read it was
        // opened with. A failed first write reports that it was last writing.
        const std::string lately = c.open_fails ? "lately reading direct formatted external IO\n"
                                                : "lately writing direct formatted external IO\n";
        EXPECT_EQ(r.err, c.first_line + "\n" + state + lately) << c.what;
        // Nothing created, nothing changed.
        EXPECT_EQ(std::filesystem::exists(path), was_there) << c.what;
        if (was_there && !std::filesystem::is_directory(path)) {
            EXPECT_EQ(read_file(path), before) << c.what;
        }
    }
}

TEST(OutputUnit, FullDiskIsAFailureNotASuccess) {
    TempDir dir;
    const auto path = dir / "out.csv";
    // /dev/full accepts the open but fails every write with "No space left on device". The link
    // gives it the name out.csv.
    std::filesystem::create_symlink("/dev/full", path);
    const auto r = run_in_child([&] {
        OutputUnit unit(path.c_str(), 4096);
        unit.open(list_read);
        put_line(unit, "title");
        // The report's "last format" must name this second line's format, not the default list_io.
        put_line(unit, "W 1,   0.50000,", "('W',I2,100(',',F10.5))");
        unit.close();
    });
    EXPECT_FALSE(r.exited);
    EXPECT_EQ(r.status, SIGABRT);
    EXPECT_EQ(r.err,
              "write: No space left on device\n"
              "apparent state: unit 12 named " +
                  path.string() +
                  "\n"
                  "last format: ('W',I2,100(',',F10.5))\n"
                  "lately writing sequential formatted external IO\n");
}

// A write cut short by the file size limit: the file keeps only the
// complete lines that reached it, and the run ends with the report.
TEST(OutputUnit, FailedWriteKeepsCompleteLinesOnly) {
    TempDir dir;
    const auto path = dir / "out.csv";
    write_file(path, std::string(50'000, 'z'));  // an old, longer file
    const auto r = run_in_child([&] {
        // With SIGXFSZ ignored, a write past the size limit fails with "File too large" instead of
        // killing the child outright.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{10'005, 10'005};  // not a multiple of the 11-byte lines
        ::setrlimit(RLIMIT_FSIZE, &limit);
        OutputUnit unit(path.c_str(), 4096);
        unit.open(list_read);
        for (int i = 0; i < 3000; ++i)
            put_line(unit, numbered(i));
        unit.close();
    });
    EXPECT_EQ(r.status, SIGABRT);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "write: File too large");
    // Besides the partial line, the old file's 50000 bytes beyond the kept lines must also be
    // gone.
    const std::string kept = read_file(path);
    EXPECT_EQ(kept, numbered_lines(909));  // 909 * 11 = 9999 bytes
}

// An interrupt between lines: status 1, and the file holds exactly the lines
// handed over, cut back, the line being built lost.
TEST(OutputUnit, InterruptKeepsTheLinesHandedOver) {
    for (int signal_number : {SIGINT, SIGTERM}) {
        TempDir dir;
        const auto path = dir / "out.csv";
        write_file(path, std::string(100'000, 'z'));
        const auto r = run_in_child([&] {
            // start_up is called before the unit opens. With it, the test expects the signal to
            // end the child with exit status 1 and a message, not to kill it by the signal.
            start_up();
            OutputUnit unit(path.c_str(), 4096);
            unit.open(list_read);
            for (int i = 0; i < 1000; ++i)
                put_line(unit, numbered(i));
            // Reserves 20 bytes but fills only 11 and never calls end_line, so this line is still
            // being built when the signal arrives.
            char* p = unit.begin_line(20, list_io);
            std::memcpy(p, "half a line", 11);
            std::raise(signal_number);
        });
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, signal_number == SIGINT ? "Interrupt\n" : "Killed\n");
        // 1000 lines make 11000 bytes, so the old 100000-byte file must have been cut back.
        EXPECT_EQ(read_file(path), numbered_lines(1000));
    }
}

TEST(OutputUnit, AbortSignalClosesTheUnitsToo) {
    TempDir dir;
    const auto path = dir / "out.csv";
    const auto r = run_in_child([&] {
        start_up();
        OutputUnit unit(path.c_str(), 4096);
        unit.open(list_read);
        for (int i = 0; i < 10; ++i)
            put_line(unit, numbered(i));
        // Even after start_up, SIGABRT still ends the child by the signal (not exited) and prints
        // "IOT Trap". The file must still hold the 10 lines, 110 bytes.
        std::raise(SIGABRT);
    });
    EXPECT_FALSE(r.exited);
    EXPECT_EQ(r.status, SIGABRT);
    EXPECT_EQ(r.err, "IOT Trap\n");
    EXPECT_EQ(read_file(path), numbered_lines(10));
}

}  // namespace
}  // namespace rate
