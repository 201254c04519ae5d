// rate-inspect convert, run as built: the converter's bytes for every style
// of input, the tables of a tiny grid worked out by hand, and OUT left as it
// was by a refused input, a failed write and an interrupt.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <rate/grid.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/rate_text.hpp"
#include "support/test_support.hpp"

namespace fs = std::filesystem;
using rate::testing::listing;
using rate::testing::read_file;
using rate::testing::run_program;
using rate::testing::RunResult;
using rate::testing::TempDir;
using rate::testing::write_file;

namespace {

struct Style {
    const char* name;
    std::vector<std::string> args;  // of make_example
};

void PrintTo(const Style& s, std::ostream* os) {
    *os << s.name;
}

const Style styles[] = {
    {"e", {}},
    {"e_crlf", {"--crlf"}},
    {"f", {"--style", "f"}},
    {"d_crlf", {"--style", "d", "--crlf"}},
    {"repeat", {"--style", "repeat"}},
    {"null", {"--style", "null"}},
};

class SameBytes : public ::testing::TestWithParam<Style> {};

TEST_P(SameBytes, AsTheConverterWritesForTheSameInput) {
    TempDir dir;
    const RunResult made = run_program(MAKE_EXAMPLE_PATH, GetParam().args, dir.path());
    ASSERT_EQ(made.status, 0);
    write_file(dir / "rateA.dat", made.out);
    ASSERT_EQ(run_program(CONVERTER_PATH, {}, dir.path()).status, 0);
    const std::string reference = read_file(dir / "rateA-out5.csv");
    ASSERT_EQ(reference.size(), 1'009'551u);

    // Named files, a file of another name, and standard output.
    fs::rename(dir / "rateA.dat", dir / "model2.dat");
    const RunResult r =
        run_program(RATE_INSPECT_PATH, {"convert", "model2.dat", "-o", "model2.csv"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(read_file(dir / "model2.csv") == reference);
    const RunResult piped =
        run_program(RATE_INSPECT_PATH, {"convert", "model2.dat", "-o", "-"}, dir.path());
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_TRUE(piped.out == reference);
}

INSTANTIATE_TEST_SUITE_P(Styles, SameBytes, ::testing::ValuesIn(styles),
                         [](const auto& info) { return std::string(info.param.name); });

// The defaults are the converter's names, over an older, longer output.
TEST(InspectConvert, ReadsRateADatAndReplacesRateAOut5ByDefault) {
    TempDir converted;
    write_file(converted / "rateA.dat", read_file(EXAMPLE_INPUT));
    ASSERT_EQ(run_program(CONVERTER_PATH, {}, converted.path()).status, 0);
    TempDir dir;
    write_file(dir / "rateA.dat", read_file(EXAMPLE_INPUT));
    write_file(dir / "rateA-out5.csv", std::string(2'000'000, '#'));
    const RunResult r = run_program(RATE_INSPECT_PATH, {"convert"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(read_file(dir / "rateA-out5.csv") == read_file(converted / "rateA-out5.csv"));
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"rateA-out5.csv", "rateA.dat"}));
}

// A 2 x 2 grid by hand. Window 1 (sample 2): W1 L1 (3, 4) slips 2.5 at
// rake atan(4/3) + 35 = 88.13010; W1 L2 (1, 1) slips 0.70711 at 80; W2 L1
// (0, -3) slips 1.5 at 90 (s35 zero); W2 L2 (-1, 0) slips 0.5 at 35. Window
// 47 (sample 48): W2 L2 slips 20000, too wide for its field. Samples 1 and
// 49 reach no window.
TEST(InspectConvert, WritesTheTablesOfATinyGridWorkedByHand) {
    rate::Grid grid = rate::Grid::allocate({2, 2}).value();
    grid.slp35(2, 1, 1) = 3.0;
    grid.slp125(2, 1, 1) = 4.0;
    grid.slp35(2, 2, 1) = 1.0;
    grid.slp125(2, 2, 1) = 1.0;
    grid.slp125(2, 1, 2) = -3.0;
    grid.slp35(2, 2, 2) = -1.0;
    grid.slp35(48, 2, 2) = 40000.0;
    grid.slp35(1, 1, 1) = 9.0;
    grid.slp125(49, 1, 1) = 9.0;
    TempDir dir;
    write_file(dir / "tiny.dat",
               rate::testing::join_lines(rate::testing::rate_file_lines(grid), "\n"));
    const RunResult r = run_program(
        RATE_INSPECT_PATH, {"convert", "tiny.dat", "--grid", "2x2", "-o", "tiny.csv"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string out = read_file(dir / "tiny.csv");
    const std::vector<std::string> lines = rate::testing::split_lines(out);
    // 47 blocks of a title, and a header and two rows for each table.
    ASSERT_EQ(lines.size(), 47u * 7u);
    const std::vector<std::string> window_1(lines.begin(), lines.begin() + 7);
    EXPECT_EQ(window_1, (std::vector<std::string>{
                            " Slip (m) and Rake (Deg) of Time Window 1",
                            "slip,L 1,L 2,L",
                            "W 1,   2.50000,   0.70711,",
                            "W 2,   1.50000,   0.50000,",
                            "rake,L 1,L 2,L",
                            "W 1,  88.13010,  80.00000,",
                            "W 2,  90.00000,  35.00000,",
                        }));
    const std::vector<std::string> window_47(lines.end() - 7, lines.end());
    EXPECT_EQ(window_47, (std::vector<std::string>{
                             " Slip (m) and Rake (Deg) of Time Window 47",
                             "slip,L 1,L 2,L",
                             "W 1,   0.00000,   0.00000,",
                             "W 2,   0.00000,**********,",
                             "rake,L 1,L 2,L",
                             "W 1,  90.00000,  90.00000,",
                             "W 2,  90.00000,  35.00000,",
                         }));
    // Titles of 41 and 42 characters, headers of 14, rows of 26, each with CR LF.
    EXPECT_EQ(out.size(), 47u * (2 * 16 + 4 * 28) + 9 * 43 + 38 * 44);
}

// A file the converter refuses gets check's diagnostic, and OUT and its
// folder stay as they were: nothing was opened for writing.
TEST(InspectConvert, RefusedInputLeavesOutUntouched) {
    TempDir dir;
    std::string text = read_file(EXAMPLE_INPUT);
    text.replace(text.find("E-01"), 1, "R");
    write_file(dir / "broken.dat", text);
    write_file(dir / "out.csv", "old tables\r\n");
    const RunResult checked = run_program(RATE_INSPECT_PATH, {"check", "broken.dat"}, dir.path());
    const RunResult r =
        run_program(RATE_INSPECT_PATH, {"convert", "broken.dat", "-o", "out.csv"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("broken.dat:86:42: invalid number")) << r.err;
    EXPECT_EQ(r.err, checked.err);
    EXPECT_EQ(read_file(dir / "out.csv"), "old tables\r\n");
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"broken.dat", "out.csv"}));
}

// Writes that fail part-way (files limited to 100,000 bytes, like a disk
// that fills up) leave an old OUT whole, make no new one, and leave no
// temporary file, whether the caller ignored SIGXFSZ or left it at its
// default (prlimit --fsize), which would end the run silently half-way.
TEST(InspectConvert, FailedWriteLeavesOutUntouched) {
    for (const bool caller_ignores : {true, false}) {
        for (const bool old : {true, false}) {
            SCOPED_TRACE(std::string(caller_ignores ? "SIGXFSZ ignored" : "SIGXFSZ default") +
                         (old ? ", an old OUT" : ", no OUT"));
            TempDir dir;
            write_file(dir / "rateA.dat", read_file(EXAMPLE_INPUT));
            if (old) write_file(dir / "rateA-out5.csv", "old tables\r\n");
            const RunResult r = rate::testing::run_in_child([&] {
                const rlimit limit{100'000, 100'000};
                ::setrlimit(RLIMIT_FSIZE, &limit);
                std::signal(SIGXFSZ, caller_ignores ? SIG_IGN : SIG_DFL);
                if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
                ::execl(RATE_INSPECT_PATH, RATE_INSPECT_PATH, "convert",
                        static_cast<char*>(nullptr));
                ::_exit(127);
            });
            EXPECT_TRUE(r.exited);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "rate-inspect: cannot write rateA-out5.csv: File too large\n");
            if (old) {
                EXPECT_EQ(read_file(dir / "rateA-out5.csv"), "old tables\r\n");
            }
            EXPECT_EQ(listing(dir.path()),
                      old ? (std::vector<std::string>{"rateA-out5.csv", "rateA.dat"})
                          : std::vector<std::string>{"rateA.dat"});
        }
    }
}

// Outputs the converter could not write either: a folder that may not be
// written, and a file that may only be read (as user 65534 when run as root).
TEST(InspectConvert, RefusesOutputsThatMayNotBeWritten) {
    TempDir dir;
    write_file(dir / "rateA.dat", read_file(EXAMPLE_INPUT));
    fs::create_directory(dir / "locked");
    write_file(dir / "read-only.csv", "old\r\n");
    fs::permissions(dir / "read-only.csv",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                        fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir.path(),
                    fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
    const struct {
        const char* out;
        const char* err;
    } cases[] = {
        {"locked/out.csv", "rate-inspect: cannot write locked/out.csv: Permission denied\n"},
        {"read-only.csv", "rate-inspect: cannot write read-only.csv: Permission denied\n"},
        {"no/such/out.csv",
         "rate-inspect: cannot write no/such/out.csv: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        const RunResult r =
            run_program(RATE_INSPECT_PATH, {"convert", "-o", c.out}, dir.path(), true);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
    }
    EXPECT_EQ(read_file(dir / "read-only.csv"), "old\r\n");
    EXPECT_TRUE(fs::is_empty(dir / "locked"));
    fs::permissions(dir.path(), fs::perms::owner_all);
}

// Starts rate-inspect without waiting for it, with no core dump, and with
// SIGHUP ignored when `nohup`.
pid_t spawn(const fs::path& dir, const std::vector<std::string>& args, bool nohup) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null_fd = ::open("/dev/null", O_RDWR);
        ::dup2(null_fd, 0);
        ::dup2(null_fd, 1);
        ::dup2(null_fd, 2);
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        if (nohup) std::signal(SIGHUP, SIG_IGN);
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        std::vector<char*> argv{const_cast<char*>(RATE_INSPECT_PATH)};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(RATE_INSPECT_PATH, argv.data());
        ::_exit(127);
    }
    return pid;
}

// Any signal that ends a process by default, sent while the tables are
// being written (the temporary file is there, so the handlers are in
// place), ends the run by that signal, removes the temporary file and
// leaves OUT as it was; a hang-up under nohup changes nothing. A grid 20
// times the example's gives the writing time to be caught.
TEST(InspectConvert, EndingSignalWhileWritingLeavesOutUntouched) {
    TempDir dir;
    const RunResult made = run_program(MAKE_EXAMPLE_PATH, {"--rows", "440"}, dir.path());
    ASSERT_EQ(made.status, 0);
    write_file(dir / "big.dat", made.out);
    struct Case {
        int signal_number;
        bool nohup;
    };
    const Case cases[] = {{SIGHUP, false},  {SIGINT, false},    {SIGQUIT, false}, {SIGTERM, false},
                          {SIGPIPE, false}, {SIGALRM, false},   {SIGUSR1, false}, {SIGUSR2, false},
                          {SIGXCPU, false}, {SIGVTALRM, false}, {SIGPROF, false}, {SIGHUP, true}};
    // Titles, headers of 178 characters and rows of 477, with CR LF.
    const std::size_t complete = 9 * 43 + 38 * 44 + 47u * 2 * (180 + 440 * 479);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal_number)) + (c.nohup ? " under nohup" : ""));
        bool caught = false;
        std::string missed;  // how the runs that ended first ended
        for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
            // A folder of its own: a file one run leaves must not pass for the next one's.
            TempDir run;
            fs::create_hard_link(dir / "big.dat", run / "big.dat");
            write_file(run / "out.csv", "old tables\r\n");
            const pid_t pid = spawn(
                run.path(), {"convert", "big.dat", "--grid", "440x43", "-o", "out.csv"}, c.nohup);
            int status = 0;
            for (;;) {
                const auto names = listing(run.path());
                if (std::any_of(names.begin(), names.end(),
                                [](const std::string& n) { return n.starts_with(".out.csv."); })) {
                    ::kill(pid, c.signal_number);
                    caught = true;
                    break;
                }
                if (::waitpid(pid, &status, WNOHANG) == pid) break;  // too quick for us
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            if (!caught) {
                missed += " " + std::to_string(status);
                continue;
            }
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            const std::string out = read_file(run / "out.csv");
            if (c.nohup) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
                EXPECT_EQ(out.size(), complete);
            } else {
                // A signal that arrives after the rename still ends the run,
                // but the tables are complete then.
                ASSERT_TRUE(WIFSIGNALED(status)) << status;
                EXPECT_EQ(WTERMSIG(status), c.signal_number);
                EXPECT_TRUE(out == "old tables\r\n" || out.size() == complete) << out.size();
            }
            EXPECT_EQ(listing(run.path()), (std::vector<std::string>{"big.dat", "out.csv"}));
        }
        EXPECT_TRUE(caught) << "every run ended before its temporary file was seen; wait statuses"
                            << missed;
    }
}

// A shape too large to hold is bad input, said plainly.
TEST(InspectConvert, GridTooLargeToHoldIsReported) {
    TempDir dir;
    write_file(dir / "rateA.dat", read_file(EXAMPLE_INPUT));
    // AddressSanitizer would abort on the allocation rather than fail it.
    ::setenv("ASAN_OPTIONS", "allocator_may_return_null=1", 1);
    const RunResult r =
        run_program(RATE_INSPECT_PATH, {"convert", "--grid", "3000000x3000000"}, dir.path());
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    // Under AddressSanitizer its own notes of the failed allocation come first.
    const std::string last_line = r.err.substr(r.err.rfind('\n', r.err.size() - 2) + 1);
    EXPECT_TRUE(last_line.starts_with("rate-inspect: cannot hold a grid of 3000000 x 3000000 (") &&
                last_line.ends_with(" GB) in memory\n"))
        << r.err;
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"rateA.dat"}));
}

}  // namespace
