#pragma once
// The table of open units that the fatal report, the exit hook and the signal
// handlers close. Its state is plain data, so that closing is
// async-signal-safe: write(2), ftruncate(2) and close(2), nothing else.

#include <signal.h>

#include <cstddef>

namespace rate {

class OutputUnit;

void connect_input(int fd) noexcept;
void disconnect_input() noexcept;
void connect_output(OutputUnit* unit) noexcept;
void disconnect_output() noexcept;

// Closes every unit still open, ignoring errors: an output file keeps the
// complete lines handed to it and is cut back after them.
void close_all_units() noexcept;

// write(2) to standard error until done or failed.
void write_all_to_stderr(const char* text, std::size_t size) noexcept;

// Holds off the four handled signals for a scope, so that a handler never
// sees a unit half-way through a change of state.
class SignalHold {
public:
    SignalHold() noexcept;
    ~SignalHold();
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;

private:
    sigset_t saved_;
};

}  // namespace rate
