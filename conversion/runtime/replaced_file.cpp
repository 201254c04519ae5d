/*
 * Writes an output to a hidden temporary file beside its target, then renames it over the target
 * at commit, so the target holds either its old contents or the complete new ones. open follows
 * links and checks the target. write, begin_line and end_line fill one buffer, which flush
 * empties. commit copies the old owner, group and mode, closes the file and renames it; abort,
 * also called by the destructor, removes the temporary. The name "-" writes straight to standard
 * output, and an existing target that is not a regular file is opened and written in place.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <new>
#include <rate/replaced_file.hpp>

#include "removal_on_signal.hpp"
#include "signals.hpp"
#include "system_calls.hpp"

namespace rate {

namespace {

constexpr std::size_t buffer_size = std::size_t{64} * 1024;

mode_t new_file_mode() noexcept {
    // The umask can only be read by setting it, so it is set to 0 and then restored; a mask of 022
    // gives mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// The file `path` names once every symbolic link is followed, whether it
// exists or not: a link to nothing names the file to make, as opening it
// for writing would. 0, or the errno value.
int follow_links(const std::string& path, std::string& target) {
    target = path;
    // Linux's own limit on links followed in one path.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // Stops at the first name that is not a link, or that lstat cannot examine; that name is
        // the file to make.
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0) return errno;
        // A result that fills the whole buffer may have been cut short, so it is refused rather
        // than followed.
        if (static_cast<std::size_t>(n) == link.size()) return ENAMETOOLONG;
        link.resize(static_cast<std::size_t>(n));
        // A relative link is resolved against the directory that holds the link.
        target = link.front() == '/'
                     ? link
                     : (std::filesystem::path(target).parent_path() / link).string();
    }
    // A chain of more than 40 links is treated as a loop.
    return ELOOP;
}

}  // namespace

// With SIGXFSZ ignored, a write past the file size limit fails with EFBIG instead of ending the
// process, so it takes the normal error path.
void ignore_file_size_signal() noexcept {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

ReplacedFile::ReplacedFile(std::string path) : path_(std::move(path)) {}

ReplacedFile::~ReplacedFile() {
    abort();
}

bool ReplacedFile::fail(int error) noexcept {
    // Only the first error is kept, and a zero becomes EIO, so a failure is never recorded as 0.
    if (error_ == 0) error_ = error != 0 ? error : EIO;
    return false;
}

bool ReplacedFile::open() {
    buffer_.reset(new (std::nothrow) char[buffer_size]);
    if (!buffer_) return fail(ENOMEM);
    capacity_ = buffer_size;
    if (path_ == "-") {
        fd_ = STDOUT_FILENO;
        return true;
    }
    if (const int error = follow_links(path_, target_); error != 0) return fail(error);
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return fail(EISDIR);
        if (!S_ISREG(st.st_mode)) {
            // A device or pipe cannot be replaced by a rename, so it is written directly with no
            // temporary file; O_NOCTTY keeps a terminal from becoming the controlling one.
            fd_ = robust_open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            return fd_ >= 0 || fail(errno);
        }
        // Refuses a target that a plain open for writing would refuse, even though the rename
        // needs only the directory's permission.
        if (::access(target_.c_str(), W_OK) != 0) return fail(errno);
        // Kept for commit, which gives the new file the old file's permission bits, owner and
        // group.
        mode_ = st.st_mode & 07777;
        owner_ = st.st_uid;
        group_ = st.st_gid;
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
    // The name must fit in a PATH_MAX slot of the removal list.
    if (name.size() >= PATH_MAX) return fail(ENAMETOOLONG);

    fd_ = make_listed_temporary(name, slot_);
    if (fd_ < 0) return fail(errno);
    temporary_ = std::move(name);
    return true;
}

bool ReplacedFile::write_out(const char* data, std::size_t size) noexcept {
    std::size_t written = 0;
    const int error = write_fully(fd_, data, size, -1, written);
    return error == 0 || fail(error);
}

bool ReplacedFile::flush() noexcept {
    if (failed()) return false;
    const std::size_t size = used_;
    used_ = 0;
    return write_out(buffer_.get(), size);
}

bool ReplacedFile::reserve(std::size_t size) noexcept {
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

bool ReplacedFile::write(std::string_view bytes) noexcept {
    // Pieces as large as the buffer bypass it; the buffered bytes are flushed first so that bytes
    // reach the file in order.
    if (bytes.size() >= buffer_size) {
        return flush() && write_out(bytes.data(), bytes.size());
    }
    if (!reserve(bytes.size())) return false;
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    return true;
}

char* ReplacedFile::begin_line(std::size_t max_chars, const char* /*format*/) noexcept {
    // Two bytes beyond max_chars are reserved for the CR LF that end_line adds.
    return reserve(max_chars + 2) ? buffer_.get() + used_ : nullptr;
}

void ReplacedFile::end_line(char* end) noexcept {
    *end++ = '\r';
    *end++ = '\n';
    used_ = static_cast<std::size_t>(end - buffer_.get());
}

bool ReplacedFile::commit() noexcept {
    if (fd_ < 0) return fail(EBADF);
    // A failed flush removes the temporary file and leaves the target as it was.
    if (!flush()) {
        abort();
        return false;
    }
    // No temporary file means standard output or a file written in place, so committing is only
    // the close; standard output itself is never closed.
    if (temporary_.empty()) {
        const int fd = fd_;
        fd_ = -1;
        if (fd != STDOUT_FILENO) {
            const int error = close_descriptor(fd);
            if (error != 0) return fail(error);
        }
        return true;
    }
    if (owner_ >= 0) {
        // Where permitted: root keeps another user's file theirs, a member
        // of the file's group keeps that group. Before fchmod, since a
        // change of owner clears the set-user-ID bit.
        const auto uid = static_cast<uid_t>(owner_);
        const auto gid = static_cast<gid_t>(group_);
        // When the owner cannot be set, the group alone is tried.
        if (::fchown(fd_, uid, gid) != 0) (void)::fchown(fd_, static_cast<uid_t>(-1), gid);
    }
    // Any failure from here on removes the temporary file before the rename, so a file with the
    // wrong permissions never replaces the target.
    if (::fchmod(fd_, mode_) != 0) fail(errno);
    const int error = close_descriptor(fd_);
    if (error != 0) fail(error);
    fd_ = -1;
    if (failed()) {
        abort();
        return false;
    }
    // Held so that no ending signal can fall between the rename and the unlisting.
    const SignalHold held(removal_signals());
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        // A failed rename leaves the target as it was and removes the temporary file.
        fail(errno);
        ::unlink(temporary_.c_str());
    }
    unlist(slot_);
    forget_temporary();
    return !failed();
}

void ReplacedFile::abort() noexcept {
    // Standard output is never closed here. fd_ is cleared in every case, so a second abort, such
    // as the destructor's after a commit, does nothing.
    if (fd_ >= 0 && fd_ != STDOUT_FILENO) (void)close_descriptor(fd_);
    fd_ = -1;
    if (temporary_.empty()) return;
    remove_listed(temporary_, slot_);
    forget_temporary();
}

void ReplacedFile::forget_temporary() noexcept {
    slot_ = -1;
    temporary_.clear();
}

std::string ReplacedFile::name() const {
    return path_ == "-" ? std::string("standard output") : path_;
}

std::string ReplacedFile::error() const {
    return "cannot write " + name() + ": " + std::strerror(error_);
}

}  // namespace rate
