/*
 * Keeps a fixed table of temporary file paths that a terminating signal unlinks before the process
 * ends by that signal. The handlers are installed at the first listing. make_listed_temporary and
 * remove_listed change the table with the removal signals held, and a slot is reused once it is
 * unlisted.
 */
#include "removal_on_signal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "signals.hpp"
#include "system_calls.hpp"

namespace rate {

namespace {

struct PendingFile {
    char path[PATH_MAX];
    volatile std::sig_atomic_t used;
};
// Eight slots: a ninth file listed at the same time gets -1.
constexpr int max_pending = 8;
PendingFile pending[max_pending];

extern "C" void remove_pending_and_end(int signal_number) {
    for (PendingFile& file : pending) {
        if (file.used != 0) ::unlink(file.path);
    }
    // The parent sees the signal that ended it.
    end_by_signal(signal_number);
}

void install_handlers() noexcept {
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = remove_pending_and_end;
    // Every handled signal is blocked while the handler runs, so a second ending signal cannot
    // interrupt the removal.
    action.sa_mask = removal_signals();
    for (int s : ending_signals) {
        struct sigaction old {};
        ::sigaction(s, nullptr, &old);
        // A signal the caller ignores (nohup, a background job) stays ignored.
        if (old.sa_handler == SIG_IGN) continue;
        ::sigaction(s, &action, nullptr);
    }
}

}  // namespace

sigset_t removal_signals() noexcept {
    sigset_t set;
    sigemptyset(&set);
    for (int s : ending_signals)
        sigaddset(&set, s);
    return set;
}

int list_for_removal(const char* path) noexcept {
    const std::size_t size = std::strlen(path) + 1;
    // The path and its terminator must fit in the fixed slot.
    if (size > PATH_MAX) return -1;
    install_handlers();
    for (int i = 0; i < max_pending; ++i) {
        if (pending[i].used != 0) continue;
        std::memcpy(pending[i].path, path, size);
        // The slot is marked used only after the copy, so a handler never unlinks a partly copied
        // path.
        pending[i].used = 1;
        return i;
    }
    return -1;
}

void unlist(int slot) noexcept {
    if (slot >= 0 && slot < max_pending) pending[slot].used = 0;
}

int make_listed_temporary(std::string& name_template, int& slot) noexcept {
    const SignalHold held(removal_signals());
    const int fd = ::mkostemp(name_template.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    slot = list_for_removal(name_template.c_str());
    if (slot < 0) {
        ::unlink(name_template.c_str());
        (void)close_descriptor(fd);
        // A full list is reported as EMFILE after the file is removed again, so the caller is
        // never left holding an unlisted temporary.
        errno = EMFILE;
        return -1;
    }
    return fd;
}

void remove_listed(const std::string& path, int slot) noexcept {
    const SignalHold held(removal_signals());
    ::unlink(path.c_str());
    unlist(slot);
}

}  // namespace rate
