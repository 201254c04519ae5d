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

#include <signal.h>

namespace rate {

void start_up() noexcept;

// Holds off signals for a scope, by default the four handled ones, so that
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
