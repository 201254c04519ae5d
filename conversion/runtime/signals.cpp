#include "signals.hpp"

#include <unistd.h>

#include <cfenv>
#include <cstdlib>

#include "open_units.hpp"
#include "system_calls.hpp"

namespace rate {

namespace {

constexpr int handled[] = {SIGFPE, SIGABRT, SIGINT, SIGTERM};

sigset_t handled_signals() noexcept {
    sigset_t set;
    sigemptyset(&set);
    for (int s : handled)
        sigaddset(&set, s);
    return set;
}

template <std::size_t N>
void say(const char (&message)[N]) noexcept {
    write_to_stderr(message, N - 1);
}

[[noreturn]] void die(bool abnormal) noexcept {
    close_all_units();
    if (!abnormal) _exit(1);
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
    struct sigaction current {};
    if (sigaction(SIGINT, nullptr, &current) != 0 || current.sa_handler != SIG_IGN) {
        install(SIGINT, on_int);
    }
    install(SIGTERM, on_term);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, nullptr);
    std::atexit(exit_hook);
}

SignalHold::SignalHold() noexcept : SignalHold(handled_signals()) {}

SignalHold::SignalHold(const sigset_t& signals) noexcept {
    sigprocmask(SIG_BLOCK, &signals, &saved_);
}

SignalHold::~SignalHold() {
    sigprocmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace rate
