#pragma once
// An output that reaches its file whole or not at all: tables, pictures,
// exports of the companion.
//
//     ReplacedFile out("model.csv");
//     if (!out.open()) ...out.error()...
//     write_window(window, tables, out);   // lines, as a LineSink
//     out.write(bytes);                    // or bytes, as a ByteSink
//     if (!out.commit()) ...out.error()...
//
// The bytes go to a temporary file that mkstemp makes in the output's own
// folder; commit() closes it and renames it over the output, so readers of
// the output see the old file or the complete new one. Until then any
// signal that ends a process by default and can be caught (an interrupt, a
// hang-up, SIGQUIT, SIGPIPE, SIGXCPU...) removes the temporary file and ends
// the process by that signal, unless it was ignored; abort() or the
// destructor removes it too: the output stays as it was. Nothing is forced
// to disk (no fsync): the rename guards against a half-written output, not
// against a power cut.
//
// Where no rename can stand in for writing, the bytes go straight to the
// output: "-" (standard output), a device or a pipe. A symbolic link is
// followed, so the file it names is replaced, or made when it names none
// yet, and the link stays. An existing output that may not be written is
// refused, as the converter refuses it, and a replaced output keeps its
// permissions and, where the process may give them, its owner and group.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "byte_sink.hpp"
#include "line_sink.hpp"

namespace rate {

// For a program that writes through ReplacedFile, once at its start: a write
// beyond the file size limit then fails with "File too large", reported as
// any failed write, instead of ending the process by SIGXFSZ, which no
// handler may catch to remove the temporary file.
void ignore_file_size_signal() noexcept;

class ReplacedFile final : public LineSink, public ByteSink {
public:
    explicit ReplacedFile(std::string path);
    ~ReplacedFile() override;
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    // Makes the temporary file (or opens the output that is written
    // directly); false when it cannot.
    [[nodiscard]] bool open();
    // False once anything has failed; later writes are refused.
    bool write(std::string_view bytes) noexcept override;
    char* begin_line(std::size_t max_chars, const char* format) noexcept override;
    void end_line(char* end) noexcept override;
    // Writes out the buffer, closes the file and renames it over the output.
    [[nodiscard]] bool commit() noexcept;
    // Removes the temporary file, if any; the output stays as it was.
    void abort() noexcept;

    [[nodiscard]] bool failed() const noexcept { return error_ != 0; }
    // "cannot write PATH: REASON" after a failure; PATH "standard output"
    // for "-".
    [[nodiscard]] std::string error() const;
    // The output's name as messages give it.
    [[nodiscard]] std::string name() const;

private:
    bool fail(int error) noexcept;
    bool flush() noexcept;
    bool write_out(const char* data, std::size_t size) noexcept;
    [[nodiscard]] bool reserve(std::size_t size) noexcept;
    void forget_temporary() noexcept;

    std::string path_;       // as given, for the messages
    std::string target_;     // the file replaced: path_ with a link followed
    std::string temporary_;  // empty when the output is written directly
    int fd_ = -1;
    int slot_ = -1;      // of temporary_ among the files a signal removes
    unsigned mode_ = 0;  // of the file replaced, or what a new file gets
    // Of the file replaced; -1 for a new one.
    long long owner_ = -1;
    long long group_ = -1;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    int error_ = 0;  // errno value of the first failure
};

}  // namespace rate
