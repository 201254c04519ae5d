#pragma once
// Temporary files that a terminating signal (any of ending_signals in
// signals.hpp) removes before the process ends by that signal: the
// companion's outputs not yet renamed into place.
// The list is fixed storage, since a handler may neither allocate nor take
// a lock; hold the signals (SignalHold(removal_signals())) while changing it.

#include <signal.h>

#include <string>

namespace rate {

// The signals that remove the listed files.
sigset_t removal_signals() noexcept;

// Lists `path` (a temporary file just made) and installs the handlers the
// first time; the slot, or -1 when the list is full.
int list_for_removal(const char* path) noexcept;
// Takes slot `slot` off the list.
void unlist(int slot) noexcept;

// Makes a file from `name_template` (ending in XXXXXX, which mkostemp fills
// in) and lists it, the signals held so that none comes between. The open
// descriptor with its slot, or -1 with errno set: EMFILE for a full list,
// the file then removed again.
int make_listed_temporary(std::string& name_template, int& slot) noexcept;
// Removes `path` and takes its slot off the list, under the same hold.
void remove_listed(const std::string& path, int slot) noexcept;

}  // namespace rate
