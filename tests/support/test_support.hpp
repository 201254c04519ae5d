#pragma once
// Temporary folders, whole files, and runs of the built converter.

#include <filesystem>
#include <functional>
#include <rate/byte_sink.hpp>
#include <rate/line_sink.hpp>
#include <string>
#include <utility>
#include <vector>

namespace rate::testing {

// A fresh folder that is removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const {
        return path_ / name;
    }

private:
    std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& bytes);

struct RunResult {
    bool exited = false;  // ended by exit(), not by a signal
    int status = -1;      // exit status, or the signal that ended it
    std::string out;      // standard output
    std::string err;      // standard error
};

// Runs `program` with `args` in `dir`, standard input empty, and waits.
// With `unprivileged`, a root caller runs it as user and group 65534, so
// that file permissions bite.
RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& dir, bool unprivileged = false);

// Runs `body` in a child process (which exits 0 if `body` returns) and
// collects what it wrote, for code that ends the process.
RunResult run_in_child(const std::function<void()>& body);

// The names in a folder, sorted.
std::vector<std::string> listing(const std::filesystem::path& dir);

// Bytes handed over in pieces, for tests of a product's writing: gathers
// them and counts the pieces; refuses the `refuse_at`-th (from 1; 0 never)
// and every one after it.
class PieceSink final : public ByteSink {
public:
    explicit PieceSink(std::size_t refuse_at = 0) : refuse_at_(refuse_at) {}
    bool write(std::string_view bytes) noexcept override {
        ++calls;
        if (refuse_at_ != 0 && calls >= refuse_at_) return false;
        text.append(bytes);
        return true;
    }
    std::string text;
    std::size_t calls = 0;

private:
    std::size_t refuse_at_;
};

// Hands `text` to `sink` as one line; false when the sink refuses it.
bool put_line(LineSink& sink, const std::string& text, const char* format = list_io);

// The lines of a converter output, each without its CR LF.
std::vector<std::string> split_lines(const std::string& text);

// Width and height from a PNG's header.
std::pair<int, int> png_size(const std::string& png);

}  // namespace rate::testing
