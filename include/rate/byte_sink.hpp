#pragma once
// Where a product's bytes go, in consecutive pieces: a file that replaces
// its output when complete, standard output, a string in a test. A piece is
// taken whole or the sink has failed; the sink knows why.

#include <string>
#include <string_view>

namespace rate {

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // False once the sink has failed: the writer stops there.
    [[nodiscard]] virtual bool write(std::string_view bytes) noexcept = 0;

protected:
    ByteSink() = default;
    ByteSink(const ByteSink&) = default;
    ByteSink& operator=(const ByteSink&) = default;
};

// Bytes gathered in a string.
class StringByteSink final : public ByteSink {
public:
    bool write(std::string_view bytes) noexcept override {
        try {
            text_.append(bytes);
        } catch (...) {
            return false;
        }
        return true;
    }
    [[nodiscard]] const std::string& text() const noexcept { return text_; }

private:
    std::string text_;
};

}  // namespace rate
