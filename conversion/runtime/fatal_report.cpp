#include "fatal_report.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "open_units.hpp"
#include "signals.hpp"
#include "system_calls.hpp"

namespace rate {

namespace {

// Appends to a fixed buffer, dropping what does not fit: a report must never
// fail for want of memory.
class Text {
public:
    explicit Text(char* out) : out_(out) {}
    Text& operator<<(std::string_view s) {
        std::size_t n = s.size() < room() ? s.size() : room();
        std::memcpy(out_ + size_, s.data(), n);
        size_ += n;
        return *this;
    }
    Text& operator<<(int v) {
        char digits[12];
        char* p = digits + sizeof digits;
        unsigned magnitude = v < 0 ? 0U - static_cast<unsigned>(v) : static_cast<unsigned>(v);
        do {
            *--p = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (v < 0) *--p = '-';
        return *this << std::string_view(p, static_cast<std::size_t>(digits + sizeof digits - p));
    }
    [[nodiscard]] std::size_t size() const { return size_; }

private:
    [[nodiscard]] std::size_t room() const { return report_capacity - size_; }
    char* out_;
    std::size_t size_ = 0;
};

}  // namespace

std::size_t format_report(char* out, std::string_view operation, std::string_view reason,
                          const IoState& state) noexcept {
    Text t(out);
    t << operation << ": " << reason << "\n";
    t << "apparent state: unit " << state.unit << " named " << state.name << "\n";
    if (state.transfer.last_format != nullptr) {
        t << "last format: " << state.transfer.last_format << "\n";
    }
    t << "lately " << (state.transfer.reading ? "reading" : "writing") << " "
      << (state.transfer.sequential ? "sequential" : "direct") << " "
      << (state.transfer.formatted ? "formatted" : "unformatted") << " "
      << (state.transfer.external ? "external" : "internal") << " IO\n";
    return t.size();
}

void fatal(std::string_view operation, std::string_view reason, const IoState& state) noexcept {
    // An interrupt now would end the run with status 1 half-way through the
    // closing; it waits, and the abort comes first.
    const SignalHold hold;
    char text[report_capacity];
    write_to_stderr(text, format_report(text, operation, reason, state));
    close_all_units();
    // The abort must not be taken for an abort signal from outside.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void fatal_errno(std::string_view operation, int error_number, const IoState& state) noexcept {
    fatal(operation, std::strerror(error_number), state);
}

}  // namespace rate
