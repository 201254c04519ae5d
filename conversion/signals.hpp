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

namespace rate {

void start_up() noexcept;

}  // namespace rate
