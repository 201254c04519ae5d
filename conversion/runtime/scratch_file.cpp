/*
 * Creates a temporary file under TMPDIR, or under /tmp when TMPDIR is unset or empty.
 * make_listed_temporary also records the file in slot_, and the destructor removes it by path and
 * slot. copy_to reopens the file by path and streams it to a ByteSink in 1 MiB pieces. Any failure
 * leaves its errno in error_, and a failed construction leaves path_ empty, so nothing is removed.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <new>
#include <rate/scratch_file.hpp>

#include "removal_on_signal.hpp"
#include "system_calls.hpp"

namespace rate {

namespace {

constexpr std::size_t piece = std::size_t{1} << 20;

}  // namespace

ScratchFile::ScratchFile() {
    const char* folder = std::getenv("TMPDIR");
    std::string name = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                       "/rate-inspect.XXXXXX";
    const int fd = make_listed_temporary(name, slot_);
    if (fd < 0) {
        error_ = errno;
        return;
    }
    (void)close_descriptor(fd);
    path_ = std::move(name);
}

ScratchFile::~ScratchFile() {
    if (!path_.empty()) remove_listed(path_, slot_);
}

bool ScratchFile::copy_to(ByteSink& sink) {
    const int fd = robust_open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[piece]);
    bool ok = buffer != nullptr;
    if (!ok) error_ = ENOMEM;
    while (ok) {
        const ssize_t n = robust_read(fd, buffer.get(), piece);
        // A read of 0 is the end of the file and leaves ok true, so only a negative read records
        // errno and fails the copy.
        if (n <= 0) {
            if (n < 0) {
                error_ = errno;
                ok = false;
            }
            break;
        }
        ok = sink.write({buffer.get(), static_cast<std::size_t>(n)});
    }
    (void)close_descriptor(fd);
    return ok;
}

}  // namespace rate
