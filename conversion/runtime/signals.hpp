#pragma once
// Process start-up: the default floating-point environment (round to
// nearest, no traps), the four signal handlers and the exit hook.
//
//     SIGFPE  "Floating Exception"  close the units, abort
//     SIGABRT "IOT Trap"            close the units, abort
//     SIGINT  "Interrupt"           close the units, exit status 1
//     SIGTERM "Killed"              close the units, exit status 1
//
// An interrupt that was ignored when the process started stays ignored.
// SIGXFSZ is ignored, so that a write beyond the file size limit fails with
// EFBIG and takes the write-failure path instead of killing the run in the
// middle of a line.
//
// Every other signal of `ending_signals` (a hang-up, SIGQUIT, SIGPIPE...)
// would end the process at once, leaving an output rewritten in place with
// the old file's tail after a torn line. Each closes the units quietly, as
// an interrupt does, then ends the process by the same signal and its
// default action, so the status is what it would have been. One ignored
// when the process started stays ignored (nohup).

#include <signal.h>

namespace rate {

// The signals that end a process by default and can be caught, SIGXFSZ
// aside: the ones after which no output may be left torn.
inline constexpr int ending_signals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGPIPE, SIGALRM,
                                         SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF};

void start_up() noexcept;

// Restores `signal_number`'s default action and ends the process by it; for
// a handler that has done its cleaning up. Async-signal-safe.
[[noreturn]] void end_by_signal(int signal_number) noexcept;

// Holds off signals for a scope, by default every handled one, so that
// a handler never sees a unit half-way through a change of state.
class SignalHold {
public:
    SignalHold() noexcept;
    explicit SignalHold(const sigset_t& signals) noexcept;
    ~SignalHold();
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;

private:
    sigset_t saved_;
};

}  // namespace rate
