/*
 * Sets the floating-point environment and the handlers, and ends the process after closing the
 * units. One set, from handled_signals, is both each handler's mask and SignalHold's default, so
 * no handler runs while another closes the units or while a unit changes state.
 */
#include "signals.hpp"

#include <unistd.h>

#include <cfenv>
#include <cstdlib>

#include "open_units.hpp"
#include "system_calls.hpp"

namespace rate {

namespace {

sigset_t handled_signals() noexcept {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGFPE);
    sigaddset(&set, SIGABRT);
    for (int s : ending_signals)
        sigaddset(&set, s);
    return set;
}

template <std::size_t N>
void say(const char (&message)[N]) noexcept {
    // N counts the literal's closing NUL: "Interrupt\n" gives N = 11, so 10 bytes are written.
    write_to_stderr(message, N - 1);
}

[[noreturn]] void die(bool abnormal) noexcept {
    close_all_units();
    if (!abnormal) _exit(1);
    // SIGABRT goes back to its default first, so abort ends the process instead of entering
    // on_abrt again.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigaction(SIGABRT, &dfl, nullptr);
    abort();
}

extern "C" void on_fpe(int) {
    say("Floating Exception\n");
    die(true);
}
extern "C" void on_abrt(int) {
    say("IOT Trap\n");
    die(true);
}
extern "C" void on_int(int) {
    say("Interrupt\n");
    die(false);
}
extern "C" void on_term(int) {
    say("Killed\n");
    die(false);
}
extern "C" void on_other(int signal_number) {
    close_all_units();
    end_by_signal(signal_number);
}

bool ignored(int signal_number) noexcept {
    struct sigaction current {};
    // A failed query counts as not ignored, so the handler is installed then.
    return sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void install(int signal_number, void (*handler)(int)) noexcept {
    struct sigaction action {};
    action.sa_handler = handler;
    // One handler at a time: none may run while another closes the units.
    action.sa_mask = handled_signals();
    sigaction(signal_number, &action, nullptr);
}

void exit_hook() {
    close_all_units();
}

}  // namespace

void start_up() noexcept {
    std::fesetenv(FE_DFL_ENV);
    install(SIGFPE, on_fpe);
    install(SIGABRT, on_abrt);
    if (!ignored(SIGINT)) install(SIGINT, on_int);
    install(SIGTERM, on_term);
    for (int s : ending_signals) {
        if (s != SIGINT && s != SIGTERM && !ignored(s)) install(s, on_other);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, nullptr);
    std::atexit(exit_hook);
}

void end_by_signal(int signal_number) noexcept {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigaction(signal_number, &default_action, nullptr);
    raise(signal_number);
    // Blocked while a handler runs: pending until let through here.
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal_number);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    // Reached only if the default action did not end the process; 128 + N is the usual status for
    // death by signal N, 143 for SIGTERM's 15.
    _exit(128 + signal_number);
}

SignalHold::SignalHold() noexcept : SignalHold(handled_signals()) {}

// saved_ keeps the earlier mask, so nested holds unwind in order as each destructor restores its
// own.
SignalHold::SignalHold(const sigset_t& signals) noexcept {
    sigprocmask(SIG_BLOCK, &signals, &saved_);
}

SignalHold::~SignalHold() {
    sigprocmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace rate
