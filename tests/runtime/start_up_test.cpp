// Start-up: the floating-point environment and the signal handlers.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cfenv>
#include <cmath>
#include <csignal>

#include "signals.hpp"
#include "support/test_support.hpp"

namespace rate {
namespace {

// A division by zero on purpose, which the sanitizers are told to allow.
__attribute__((no_sanitize("float-divide-by-zero"))) double divided(double x, double y) {
    return x / y;
}

TEST(StartUp, DefaultFloatingPointEnvironment) {
    const auto r = testing::run_in_child([] {
        std::fesetround(FE_UPWARD);
        start_up();
        if (std::fegetround() != FE_TONEAREST) ::_exit(3);
        volatile double zero = 0.0;
        volatile double x = divided(1.0, zero);  // masked: no trap, an infinity
        if (x != HUGE_VAL) ::_exit(4);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
}

TEST(StartUp, SignalHandlers) {
    struct Case {
        int signal_number;
        bool ignored_before;
        bool exits;  // else ends by the signal `status`
        int status;
        const char* message;
    } table[] = {
        {SIGINT, false, true, 1, "Interrupt\n"},
        {SIGTERM, false, true, 1, "Killed\n"},
        {SIGFPE, false, false, SIGABRT, "Floating Exception\n"},
        {SIGABRT, false, false, SIGABRT, "IOT Trap\n"},
        {SIGINT, true, true, 0, ""},  // ignored at start, it stays ignored
        // The signals left at their default end the run by themselves,
        // silently, once the units are closed; nohup's hang-up stays ignored.
        {SIGHUP, false, false, SIGHUP, ""},
        {SIGQUIT, false, false, SIGQUIT, ""},
        {SIGUSR1, false, false, SIGUSR1, ""},
        {SIGHUP, true, true, 0, ""},
        {SIGXFSZ, false, true, 0, ""},  // a write fails instead
    };
    for (const auto& c : table) {
        const auto r = testing::run_in_child([&] {
            const rlimit no_core{0, 0};
            ::setrlimit(RLIMIT_CORE, &no_core);
            if (c.ignored_before) std::signal(c.signal_number, SIG_IGN);
            start_up();
            std::raise(c.signal_number);
        });
        EXPECT_EQ(r.exited, c.exits) << c.signal_number;
        EXPECT_EQ(r.status, c.status) << c.signal_number;
        EXPECT_EQ(r.err, c.message) << c.signal_number;
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace rate
