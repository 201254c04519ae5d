/*
 * Keeps the one input descriptor and the one output unit in globals that a signal handler can
 * read. close_all_units clears each one before closing it, so a later call finds nothing left to
 * close. The connect and disconnect calls only store or clear them.
 */
#include "units.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "output_unit.hpp"

namespace rate {

namespace {
volatile sig_atomic_t input_fd = -1;
OutputUnit* volatile output = nullptr;

sigset_t handled_signals() noexcept {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGFPE);
    sigaddset(&set, SIGABRT);
    return set;
}
}  // namespace

void connect_input(int fd) noexcept {
    input_fd = fd;
}
void disconnect_input() noexcept {
    input_fd = -1;
}
void connect_output(OutputUnit* unit) noexcept {
    output = unit;
}
void disconnect_output() noexcept {
    output = nullptr;
}

void close_all_units() noexcept {
    if (int fd = input_fd; fd >= 0) {
        input_fd = -1;
        ::close(fd);
    }
    if (OutputUnit* unit = output; unit != nullptr) {
        output = nullptr;
        unit->close_quietly();
    }
}

void write_all_to_stderr(const char* text, std::size_t size) noexcept {
    // Each partial write advances text and shrinks size; EINTR retries, and any other error gives
    // up silently.
    while (size > 0) {
        ssize_t n = ::write(STDERR_FILENO, text, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        text += n;
        size -= static_cast<std::size_t>(n);
    }
}

SignalHold::SignalHold() noexcept {
    sigset_t set = handled_signals();
    sigprocmask(SIG_BLOCK, &set, &saved_);
}

SignalHold::~SignalHold() {
    sigprocmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace rate
