/*
 * Writes a file in one piece. The bytes go to a mkstemp file beside the target. That file is given
 * the permissions a plain open would give, then closed and renamed over the path, but only if
 * produce and every write succeeded. On any failure it is unlinked instead. A write error's errno
 * replaces whatever message produce returns, and the first error found is the one reported.
 */
#include "figure_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace rate::inspect {

namespace {

// Loops because write may accept fewer bytes than asked. EINTR retries the same write; any other
// error returns false and leaves errno for the caller to read.
bool write_fully(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The permissions a file made by open(..., 0666) would have; mkstemp's are
// 0600. The process is single-threaded, so reading the umask is safe.
mode_t default_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

FileWriteResult failure(const std::string& path, const std::string& what) {
    return {false, "cannot write " + path + ": " + what};
}

}  // namespace

FileWriteResult write_file_whole(const std::string& path,
                                 const std::function<std::string(const ByteWriter&)>& produce) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // Hidden, beside the output, and named after it for whoever finds one left over.
    std::string temporary = (folder / target.filename()).string();
    // Inserts the dot just before the file name, so out/a.svg becomes out/.a.svg.XXXXXX; mkstemp
    // then replaces the six X's in place, which is why data() is passed.
    temporary.insert(temporary.size() - target.filename().string().size(), 1, '.');
    temporary.append(".XXXXXX");
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return failure(path, std::strerror(errno));

    int write_errno = 0;
    const ByteWriter writer = [&](const unsigned char* data, std::size_t size) {
        if (write_fully(fd, data, size)) return true;
        write_errno = errno;
        return false;
    };
    std::string error = produce(writer);
    if (write_errno != 0) error = std::strerror(write_errno);
    // Runs only when everything so far succeeded, widening mkstemp's 0600 to the usual mode before
    // the rename makes the file visible.
    if (error.empty() && ::fchmod(fd, default_mode()) != 0) error = std::strerror(errno);
    // Always closes, but a close error is reported only if nothing failed earlier, so the first
    // cause is the one kept.
    if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
    if (error.empty() && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = std::strerror(errno);
    if (!error.empty()) {
        ::unlink(temporary.c_str());
        return failure(path, error);
    }
    return {true, {}};
}

}  // namespace rate::inspect
