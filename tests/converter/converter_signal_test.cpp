// Interrupts and termination requests at random moments of many runs: each
// run ends with status 1 after its message (or completes, when the signal
// comes too late), and rateA-out5.csv is either as it was before the run or a
// prefix of the full output that ends with a complete line. A floating-point
// exception or abort signal ends the run the same way but with an abort; a
// hang-up or SIGQUIT, silently, by that signal.
//
// The moments are seeded; RATE_SIGNAL_SEED repeats a sequence. Signals are
// sent only once the converter's handlers are in place (read from
// /proc/<pid>/status): before that a signal ends any process the default way.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using rate::testing::read_file;
using rate::testing::run_program;
using rate::testing::TempDir;
using rate::testing::write_file;

namespace {

constexpr int max_runs = 200;
constexpr auto time_budget = std::chrono::seconds(60);

std::uint64_t signal_mask(const std::string& status, const std::string& field) {
    const std::size_t at = status.find(field + ":");
    if (at == std::string::npos) return 0;
    return std::strtoull(status.c_str() + at + field.size() + 1, nullptr, 16);
}

std::uint64_t bit(int signal_number) {
    return std::uint64_t{1} << (signal_number - 1);
}

std::string proc_status(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool has_ended(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

struct Child {
    pid_t pid = -1;
    fs::path err_path;
};

// Starts the converter in `dir`, standard error to a file, optionally with
// the interrupt ignored.
Child spawn(const fs::path& dir, const fs::path& err_path, bool ignore_interrupt) {
    const int err_fd = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null_fd = ::open("/dev/null", O_RDWR);
        ::dup2(null_fd, 0);
        ::dup2(null_fd, 1);
        ::dup2(err_fd, 2);
        if (ignore_interrupt) std::signal(SIGINT, SIG_IGN);
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        ::execl(CONVERTER_PATH, CONVERTER_PATH, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(err_fd);
    return {pid, err_path};
}

// Waits until the converter catches `wanted`; false if it ended first.
bool wait_for_handlers(pid_t pid, std::uint64_t wanted) {
    const auto give_up = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < give_up) {
        if ((signal_mask(proc_status(pid), "SigCgt") & wanted) == wanted) return true;
        if (has_ended(pid)) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    return false;
}

struct Ended {
    bool exited;
    int status;
};

Ended reap(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status)};
}

bool is_complete_line_prefix(const std::string& text, const std::string& full) {
    return text.size() <= full.size() && full.compare(0, text.size(), text) == 0 &&
           (text.empty() || text.size() == full.size() || text.ends_with("\r\n"));
}

class SignalTest : public ::testing::Test {
protected:
    void SetUp() override {
        example_ = read_file(EXAMPLE_INPUT);
        TempDir dir;
        write_file(dir / "rateA.dat", example_);
        const auto r = run_program(CONVERTER_PATH, {}, dir.path());
        ASSERT_TRUE(r.exited && r.status == 0) << r.err;
        full_ = read_file(dir / "rateA-out5.csv");
    }

    std::string example_;
    std::string full_;
};

TEST_F(SignalTest, SignalAtARandomMomentLeavesTheOutputAsItWasOrAPrefix) {
    std::uint64_t seed = std::random_device{}();
    if (const char* s = std::getenv("RATE_SIGNAL_SEED")) seed = std::strtoull(s, nullptr, 10);
    std::cout << "signal test seed " << seed << " (RATE_SIGNAL_SEED repeats it)\n";
    std::mt19937_64 random(seed);
    TempDir logs;
    const std::uint64_t handlers =
        bit(SIGINT) | bit(SIGTERM) | bit(SIGFPE) | bit(SIGABRT) | bit(SIGHUP) | bit(SIGQUIT);
    enum class End { exit_1, abort, itself };
    struct Signal {
        int number;
        const char* name;
        const char* message;
        End end;
    };
    // Interrupts and terminations are what users send; the others are rarer.
    const Signal signals[] = {{SIGINT, "SIGINT", "Interrupt\n", End::exit_1},
                              {SIGTERM, "SIGTERM", "Killed\n", End::exit_1},
                              {SIGINT, "SIGINT", "Interrupt\n", End::exit_1},
                              {SIGTERM, "SIGTERM", "Killed\n", End::exit_1},
                              {SIGFPE, "SIGFPE", "Floating Exception\n", End::abort},
                              {SIGABRT, "SIGABRT", "IOT Trap\n", End::abort},
                              {SIGHUP, "SIGHUP", "", End::itself},
                              {SIGQUIT, "SIGQUIT", "", End::itself}};
    int sent[std::size(signals)] = {};

    // How long a run lasts once its handlers are in place: the median of a few.
    std::vector<double> lasted;
    for (int i = 0; i < 5; ++i) {
        TempDir dir;
        write_file(dir / "rateA.dat", example_);
        const Child c = spawn(dir.path(), logs / "calibration", false);
        ASSERT_TRUE(wait_for_handlers(c.pid, handlers));
        const auto from = Clock::now();
        const Ended e = reap(c.pid);
        ASSERT_TRUE(e.exited && e.status == 0);
        lasted.push_back(std::chrono::duration<double, std::micro>(Clock::now() - from).count());
    }
    std::sort(lasted.begin(), lasted.end());
    const double span_us = lasted[2];

    const std::string longer_old = [] {
        std::string s;
        while (s.size() < 1'200'000)
            s += "an older, longer table\r\n";
        return s;
    }();
    const std::optional<std::string> olds[] = {std::nullopt, longer_old, std::string("short\r\n")};

    int runs = 0, untouched = 0, partial = 0, complete_interrupted = 0, finished_first = 0;
    const auto started = Clock::now();
    for (; runs < max_runs && Clock::now() - started < time_budget; ++runs) {
        const std::size_t which = random() % std::size(signals);
        const Signal& sig = signals[which];
        const std::optional<std::string>& old = olds[random() % 3];
        const double delay_us = std::uniform_real_distribution<double>(0.0, span_us)(random);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(runs) + ", " +
                     sig.name + " after " + std::to_string(delay_us) + " us");

        TempDir dir;
        write_file(dir / "rateA.dat", example_);
        if (old) write_file(dir / "rateA-out5.csv", *old);
        const Child c = spawn(dir.path(), logs / "stderr", false);
        const bool caught = wait_for_handlers(c.pid, handlers);
        if (caught) {
            std::this_thread::sleep_for(std::chrono::duration<double, std::micro>(delay_us));
            ::kill(c.pid, sig.number);
        }
        const Ended e = reap(c.pid);
        const std::string err = read_file(c.err_path);
        const bool has_output = fs::exists(dir / "rateA-out5.csv");
        const std::string out = has_output ? read_file(dir / "rateA-out5.csv") : "";

        ASSERT_EQ(read_file(dir / "rateA.dat"), example_) << "rateA.dat changed";
        if (e.exited && e.status == 0) {
            // The signal came after the run had ended.
            ASSERT_EQ(err, "");
            ASSERT_TRUE(out == full_) << "a completed run left " << out.size() << " bytes";
            ++finished_first;
            continue;
        }
        ASSERT_TRUE(caught) << "the run ended before its handlers were seen";
        if (sig.end == End::exit_1) {
            ASSERT_TRUE(e.exited) << "ended by signal " << e.status;
            ASSERT_EQ(e.status, 1);
        } else {
            ASSERT_FALSE(e.exited) << "exit status " << e.status;
            ASSERT_EQ(e.status, sig.end == End::abort ? SIGABRT : sig.number);
        }
        ASSERT_EQ(err, sig.message);
        ++sent[which];
        if (old && out == *old) {
            ++untouched;
        } else if (!old && !has_output) {
            ++untouched;
        } else {
            ASSERT_TRUE(has_output);
            ASSERT_TRUE(is_complete_line_prefix(out, full_))
                << out.size() << " bytes that are not complete lines of the output";
            ++(out.size() == full_.size() ? complete_interrupted : partial);
        }
    }

    std::cout
        << runs << " runs in "
        << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count()
        << " ms (run length " << lasted[2] << " us): " << untouched << " ended before writing, "
        << partial << " left a prefix, " << complete_interrupted << " ended after the last line, "
        << finished_first << " completed first; interrupted by SIGINT " << sent[0] + sent[2]
        << ", SIGTERM " << sent[1] + sent[3] << ", SIGFPE " << sent[4] << ", SIGABRT " << sent[5]
        << ", SIGHUP " << sent[6] << ", SIGQUIT " << sent[7] << "\n";
    EXPECT_GE(runs, 20) << "too few runs within the time budget";
    EXPECT_GE(untouched + partial + complete_interrupted, runs / 4)
        << "too few runs were interrupted to show anything (seed " << seed << ")";
}

// Whether the file at `path` starts with `head`.
bool starts_with(const fs::path& path, const std::string& head) {
    std::ifstream in(path, std::ios::binary);
    std::string first(head.size(), '\0');
    in.read(first.data(), static_cast<std::streamsize>(first.size()));
    return in && first == head;
}

// A signal left at its default by the converter's four handlers, caught
// while the tables are being written over an older, longer output (the run
// stopped there with SIGSTOP): it ends the run by that signal, without a
// word, and the output holds complete lines of the new tables, none of the
// old file's tail.
TEST_F(SignalTest, SignalLeftAtItsDefaultLeavesCompleteLinesOnly) {
    const std::string longer_old = [] {
        std::string s;
        while (s.size() < 1'200'000)
            s += "an older, longer table\r\n";
        return s;
    }();
    TempDir logs;
    for (const int signal_number :
         {SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF}) {
        SCOPED_TRACE(strsignal(signal_number));
        bool caught = false;
        for (int attempt = 0; attempt < 50 && !caught; ++attempt) {
            TempDir dir;
            write_file(dir / "rateA.dat", example_);
            write_file(dir / "rateA-out5.csv", longer_old);
            const Child c = spawn(dir.path(), logs / "stderr", false);
            if (!wait_for_handlers(c.pid, bit(SIGINT) | bit(SIGTERM))) {
                reap(c.pid);
                continue;
            }
            // The first block of new lines written over the old file.
            const std::string head = full_.substr(0, 64);
            while (!starts_with(dir / "rateA-out5.csv", head) && !has_ended(c.pid)) {
            }
            ::kill(c.pid, SIGSTOP);
            int status = 0;
            ::waitpid(c.pid, &status, WUNTRACED);
            if (!WIFSTOPPED(status)) continue;  // it ended first
            caught = true;
            ::kill(c.pid, signal_number);
            ::kill(c.pid, SIGCONT);
            const Ended e = reap(c.pid);
            EXPECT_FALSE(e.exited) << "exit status " << e.status;
            EXPECT_EQ(e.status, signal_number);
            EXPECT_EQ(read_file(c.err_path), "");
            const std::string out = read_file(dir / "rateA-out5.csv");
            EXPECT_TRUE(is_complete_line_prefix(out, full_))
                << out.size() << " bytes that are not complete lines of the output";
        }
        EXPECT_TRUE(caught) << "no run was caught while it wrote";
    }
}

// An interrupt ignored by whoever started the converter stays ignored.
TEST_F(SignalTest, IgnoredInterruptStaysIgnored) {
    TempDir dir;
    TempDir logs;
    write_file(dir / "rateA.dat", example_);
    const Child c = spawn(dir.path(), logs / "stderr", true);
    if (wait_for_handlers(c.pid, bit(SIGTERM))) {
        EXPECT_EQ(signal_mask(proc_status(c.pid), "SigCgt") & bit(SIGINT), 0U);
        ::kill(c.pid, SIGINT);
    }
    const Ended e = reap(c.pid);
    EXPECT_TRUE(e.exited && e.status == 0);
    EXPECT_EQ(read_file(c.err_path), "");
    EXPECT_TRUE(read_file(dir / "rateA-out5.csv") == full_);
}

}  // namespace
