/*
 * Writes output so that the target changes only when complete. OutputFile buffers bytes and writes
 * them to a hidden temporary beside the target, which commit renames over the target only after
 * every byte, the mode and the close have succeeded; abort or the destructor removes it instead. A
 * path of "-" writes straight to standard output, and a non-regular file such as a device is
 * written in place. Temporaries not yet renamed are listed in fixed slots that a handler for
 * SIGINT, SIGTERM and SIGHUP unlinks before re-raising the signal, and the slots change only with
 * those signals blocked. Calls go open, then write or begin_line and end_line, then commit; the
 * first error is kept for error().
 */
#include "commands/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

namespace rate::inspect {

namespace {

// The buffer starts at this size, and writes of at least this size bypass it.
constexpr std::size_t buffer_size = std::size_t{64} * 1024;
constexpr int cleanup_signals[] = {SIGINT, SIGTERM, SIGHUP};

// Temporary files not yet renamed, for the signal handler: fixed storage,
// since the handler may neither allocate nor take a lock.
struct PendingFile {
    // PATH_MAX bytes including the terminator; open refuses longer names.
    char path[PATH_MAX];
    // Nonzero while path holds a temporary to remove; volatile sig_atomic_t so that the handler
    // reads a whole value.
    volatile std::sig_atomic_t used;
};
// At most 8 temporaries exist at once; a ninth open fails with EMFILE.
constexpr int max_pending = 8;
PendingFile pending[max_pending];

extern "C" void remove_pending_and_end(int signal_number) {
    for (PendingFile& file : pending) {
        if (file.used != 0) ::unlink(file.path);
    }
    // Restoring the default action before raising the signal again lets it end the process instead
    // of re-entering this handler.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    ::sigaction(signal_number, &default_action, nullptr);
    // Blocked while the handler runs, so it ends the process on return,
    // and the parent sees the signal that ended it.
    ::raise(signal_number);
}

// Installs on first use only; open calls it with the cleanup signals already held.
void install_handlers() noexcept {
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = remove_pending_and_end;
    // All three signals are blocked while the handler runs, so a second one cannot interrupt the
    // cleanup.
    sigemptyset(&action.sa_mask);
    for (int s : cleanup_signals)
        sigaddset(&action.sa_mask, s);
    for (int s : cleanup_signals) {
        struct sigaction old {};
        ::sigaction(s, nullptr, &old);
        // A signal the caller ignores (nohup, a background job) stays ignored.
        if (old.sa_handler == SIG_IGN) continue;
        ::sigaction(s, &action, nullptr);
    }
}

// The cleanup signals held back for a lifetime, so that the handler never
// sees a slot half filled, nor a file renamed but still listed.
class SignalsHeld {
public:
    SignalsHeld() noexcept {
        sigset_t set;
        sigemptyset(&set);
        for (int s : cleanup_signals)
            sigaddset(&set, s);
        ::sigprocmask(SIG_BLOCK, &set, &old_);
    }
    // Restores the exact previous mask, so nested holds unwind correctly.
    ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t old_{};
};

// The umask can only be read by setting it, so it is set to 0 and restored at once; a mask of 022
// gives 0644.
mode_t new_file_mode() noexcept {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {}

// Destroying an uncommitted file closes the descriptor and removes the temporary.
OutputFile::~OutputFile() {
    abort();
}

// Keeps only the first error, turning 0 into EIO so that a failure is never recorded as 0; it
// returns false so callers can write return fail(...).
bool OutputFile::fail(int error) noexcept {
    if (error_ == 0) error_ = error != 0 ? error : EIO;
    return false;
}

bool OutputFile::open() {
    // The buffer is allocated before anything is created, so running out of memory leaves no
    // temporary behind.
    buffer_.reset(new (std::nothrow) char[buffer_size]);
    if (!buffer_) return fail(ENOMEM);
    capacity_ = buffer_size;
    if (path_ == "-") {
        fd_ = STDOUT_FILENO;
        return true;
    }
    target_ = path_;
    struct stat st {};
    // A symbolic link is resolved so that the rename replaces the file it points to, not the link.
    if (::lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::error_code ec;
        target_ = std::filesystem::weakly_canonical(path_, ec).string();
        if (ec) return fail(ec.value());
    }
    // An existing regular file must be writable now and keeps its permission bits; a missing one
    // gets 0666 less the umask; any other stat failure is an error.
    if (::stat(target_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return fail(EISDIR);
        if (!S_ISREG(st.st_mode)) {
            // A device, pipe or other non-regular file cannot be replaced by rename, so it is
            // opened and written in place without a temporary.
            fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            return fd_ >= 0 || fail(errno);
        }
        if (::access(target_.c_str(), W_OK) != 0) return fail(errno);
        mode_ = st.st_mode & 07777;
    } else if (errno == ENOENT) {
        mode_ = new_file_mode();
    } else {
        return fail(errno);
    }
    // A hidden name beside the output: the same file system, so the rename
    // is atomic, and out of the way of a listing.
    const std::filesystem::path target(target_);
    const std::filesystem::path folder = target.parent_path();
    std::string name = (folder.empty() ? std::filesystem::path(".") : folder).string() + "/." +
                       target.filename().string() + ".XXXXXX";
    // The name and its terminator must fit in a slot's PATH_MAX bytes.
    if (name.size() >= PATH_MAX) return fail(ENAMETOOLONG);

    // Signals stay held from choosing a slot until the slot is marked used, so the handler never
    // meets the file without its entry or a half-copied path.
    const SignalsHeld held;
    install_handlers();
    for (int i = 0; i < max_pending && slot_ < 0; ++i) {
        if (pending[i].used == 0) slot_ = i;
    }
    if (slot_ < 0) return fail(EMFILE);
    // mkostemp replaces the XXXXXX in name in place and creates the file exclusively with mode
    // 0600, which commit widens later.
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
        slot_ = -1;
        return fail(errno);
    }
    std::memcpy(pending[slot_].path, name.c_str(), name.size() + 1);
    pending[slot_].used = 1;
    temporary_ = std::move(name);
    return true;
}

// Loops over partial writes and retries on EINTR until every byte is out or an error is recorded.
bool OutputFile::write_out(const char* data, std::size_t size) noexcept {
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool OutputFile::flush() noexcept {
    if (failed()) return false;
    const std::size_t size = used_;
    // used_ is zeroed before writing, so after a failed write the buffered bytes are dropped.
    used_ = 0;
    return write_out(buffer_.get(), size);
}

// Makes room for size bytes at buffer_.get() + used_: it flushes when short and grows the buffer
// only when size exceeds its whole capacity. With capacity 65536, used 65000 and size 1000, the
// flush empties it and no growth is needed. It fails with EBADF before open and after commit.
bool OutputFile::reserve(std::size_t size) noexcept {
    if (failed() || fd_ < 0) return fail(EBADF);
    if (capacity_ - used_ >= size) return true;
    if (!flush()) return false;
    if (capacity_ >= size) return true;
    // A line longer than the buffer: the buffer grows to hold it.
    std::unique_ptr<char[]> larger(new (std::nothrow) char[size]);
    if (!larger) return fail(ENOMEM);
    buffer_ = std::move(larger);
    capacity_ = size;
    return true;
}

bool OutputFile::write(std::string_view bytes) noexcept {
    // Large writes skip the copy; the buffer is flushed first so that the bytes keep their order.
    if (bytes.size() >= buffer_size) {
        return flush() && write_out(bytes.data(), bytes.size());
    }
    if (!reserve(bytes.size())) return false;
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    return true;
}

char* OutputFile::begin_line(std::size_t max_chars, const char* /*format*/) noexcept {
    // Reserves max_chars plus the two bytes of the line end; the caller writes at most max_chars
    // at the returned pointer and passes its end to end_line. Null on failure.
    return reserve(max_chars + 2) ? buffer_.get() + used_ : nullptr;
}

// Lines end in CR LF; used_ is set from the caller's end pointer, which must lie within the space
// begin_line reserved.
void OutputFile::end_line(char* end) noexcept {
    *end++ = '\r';
    *end++ = '\n';
    used_ = static_cast<std::size_t>(end - buffer_.get());
}

bool OutputFile::commit() noexcept {
    if (fd_ < 0) return fail(EBADF);
    // A failed final flush discards the temporary.
    if (!flush()) {
        abort();
        return false;
    }
    // Standard output or a file written in place only needs closing, and standard output itself is
    // never closed.
    if (temporary_.empty()) {
        const int fd = fd_;
        fd_ = -1;
        if (fd != STDOUT_FILENO && ::close(fd) != 0 && errno != EINTR) return fail(errno);
        return true;
    }
    // The temporary takes the target's old mode or the umask default before it appears under the
    // target's name; errors are recorded, and close still runs.
    if (::fchmod(fd_, mode_) != 0) fail(errno);
    // Linux releases the descriptor even when close reports EINTR.
    if (::close(fd_) != 0 && errno != EINTR) fail(errno);
    fd_ = -1;
    if (failed()) {
        abort();
        return false;
    }
    const SignalsHeld held;
    // Renamed with the signals held, so the handler can neither unlink a file already in place nor
    // miss one whose rename failed.
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail(errno);
        ::unlink(temporary_.c_str());
    }
    // The slot is freed whether or not the rename succeeded; a failed rename has already unlinked
    // the temporary.
    pending[slot_].used = 0;
    slot_ = -1;
    temporary_.clear();
    return !failed();
}

// Idempotent: each step checks fd_ and temporary_ first, so the destructor after commit or abort
// does nothing more.
void OutputFile::abort() noexcept {
    if (fd_ >= 0 && fd_ != STDOUT_FILENO) ::close(fd_);
    fd_ = -1;
    if (temporary_.empty()) return;
    const SignalsHeld held;
    ::unlink(temporary_.c_str());
    pending[slot_].used = 0;
    slot_ = -1;
    temporary_.clear();
}

std::string OutputFile::error() const {
    // Names standard output for "-"; error_ is the first errno that fail recorded.
    const std::string name = path_ == "-" ? std::string("standard output") : path_;
    return "cannot write " + name + ": " + std::strerror(error_);
}

}  // namespace rate::inspect
