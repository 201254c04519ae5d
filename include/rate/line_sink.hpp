#pragma once
// Where text lines go: a writer composes each line in room the sink lends it,
// then hands it over, and the sink appends the line end CR LF. Lines reach a
// sink whole or not at all.

#include <cstddef>
#include <string>

namespace rate {

// The format of a free-format (list-directed) transfer, as a report names it.
inline constexpr const char* list_io = "list io";

class LineSink {
public:
    virtual ~LineSink() = default;

    // Room for a line of at most `max_chars` characters and its line end;
    // `format` names the format the line follows, for a report. nullptr once
    // the sink has failed: the writer stops there, and the sink knows why.
    [[nodiscard]] virtual char* begin_line(std::size_t max_chars, const char* format) noexcept = 0;
    // Appends CR LF to the line that ends at `end` and hands the line over.
    virtual void end_line(char* end) noexcept = 0;
};

// Lines gathered in a string, CR LF included.
class StringSink final : public LineSink {
public:
    char* begin_line(std::size_t max_chars, const char* /*format*/) noexcept override {
        used_ = text_.size();
        try {
            text_.resize(used_ + max_chars + 2);
        } catch (...) {
            text_.resize(used_);
            return nullptr;
        }
        return text_.data() + used_;
    }
    void end_line(char* end) noexcept override {
        *end++ = '\r';
        *end++ = '\n';
        text_.resize(static_cast<std::size_t>(end - text_.data()));
    }
    [[nodiscard]] const std::string& text() const noexcept { return text_; }

private:
    std::string text_;
    std::size_t used_ = 0;
};

}  // namespace rate
