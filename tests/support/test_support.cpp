/*
 * Gives tests temporary folders, whole-file reads and writes, and child processes whose output is
 * collected. run_program and run_in_child both go through fork_and_collect. It points the child's
 * standard output and error at unlinked temporary files and reads them back after waiting for the
 * child. The rest are small helpers: a sorted folder listing, handing a line to a LineSink,
 * splitting CR LF text, and reading a PNG's size.
 */
#include "support/test_support.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace rate::testing {

// mkdtemp replaces the six X's in place, so the pattern string becomes the new folder's name.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rate-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

// Every error goes into ec, so destruction never throws. Errors in the walk are ignored and
// removal is still tried.
TempDir::~TempDir() {
    std::error_code ec;
    // Tests may leave read-only entries behind; make them removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(path_, ec);
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream state is checked after writing, so a failed open and a failed write both throw.
void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

namespace {
std::string drain(int fd) {
    std::string text;
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        text.append(buf, static_cast<std::size_t>(n));
    return text;
}
}  // namespace

namespace {

// Forks with standard output and error going to unlinked files; `child`
// runs in the child and never returns.
RunResult fork_and_collect(const std::function<void()>& child) {
    // Files, not pipes, so a large report cannot block the child.
    char out_name[] = "/tmp/rate-out-XXXXXX";
    char err_name[] = "/tmp/rate-err-XXXXXX";
    // The names are unlinked at once, so the files vanish when their descriptors close. The child
    // inherits the descriptors, and its writes move the shared offset, which is why the parent
    // seeks back to 0 below.
    int out_fd = ::mkstemp(out_name);
    int err_fd = ::mkstemp(err_name);
    ::unlink(out_name);
    ::unlink(err_name);
    pid_t pid = ::fork();
    if (pid == 0) {
        // Standard input reads /dev/null, so a program that waits for input sees end of file.
        int null_fd = ::open("/dev/null", O_RDONLY);
        ::dup2(null_fd, 0);
        ::dup2(out_fd, 1);
        ::dup2(err_fd, 2);
        child();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    RunResult r;
    r.exited = WIFEXITED(status);
    // This holds the exit code after a normal exit and the signal number otherwise, so a child
    // killed by signal 9 gives exited false and status 9.
    r.status = r.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    ::lseek(out_fd, 0, SEEK_SET);
    ::lseek(err_fd, 0, SEEK_SET);
    r.out = drain(out_fd);
    r.err = drain(err_fd);
    ::close(out_fd);
    ::close(err_fd);
    return r;
}

}  // namespace

RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& dir, bool unprivileged) {
    return fork_and_collect([&] {
        // A failed chdir and a failed exec both exit 127. The group is dropped before the user,
        // since setgid would be refused once the process is no longer root. A failed drop exits
        // 126.
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        if (unprivileged && ::geteuid() == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(126);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    });
}

RunResult run_in_child(const std::function<void()>& body) {
    return fork_and_collect(body);
}

std::vector<std::string> listing(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    // Sorting gives tests a fixed order to compare against. A missing folder makes
    // directory_iterator throw.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// begin_line hands back room for text.size() bytes, or null when the sink refuses. end_line is
// then told where the copied text ends.
bool put_line(LineSink& sink, const std::string& text, const char* format) {
    char* p = sink.begin_line(text.size(), format);
    if (p == nullptr) return false;
    std::memcpy(p, text.data(), text.size());
    sink.end_line(p + text.size());
    return true;
}

// Only CR LF separates lines, so a bare LF stays inside its line. A final CR LF adds no empty
// line, and a\r\n\r\nb gives {a, "", b}.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The 8-byte signature is followed by IHDR's length and type, 8 bytes more. So the width is the
// big-endian word at 16 and the height the word at 20, and the string must hold at least 24 bytes.
std::pair<int, int> png_size(const std::string& png) {
    auto word = [&](std::size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) |
               (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) |
               static_cast<unsigned char>(png[at + 3]);
    };
    return {word(16), word(20)};
}

}  // namespace rate::testing
