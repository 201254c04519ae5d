#include "exports/export_text.hpp"

#include <array>
#include <charconv>

namespace rate::inspect {

namespace {

constexpr std::size_t piece_bytes = 64 * 1024;

}  // namespace

ExportText::ExportText(ByteSink& sink) : sink_(sink) {
    // A piece's worth and the longest line of any export after it, so that
    // the text is never moved while it gathers.
    text_.reserve(piece_bytes + 4096);
}

namespace {

struct NumberText {
    std::array<char, 32> buf{};
    std::size_t size = 0;

    explicit NumberText(double value) {
        // %g's switch to an exponent: a moment reads 1.027725991758988e+20,
        // not as 21 digits.
        const auto r =
            std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general);
        size = static_cast<std::size_t>(r.ptr - buf.data());
    }
};

}  // namespace

void ExportText::number(double value) {
    const NumberText t(value);
    text_.append(t.buf.data(), t.size);
}

void ExportText::aligned(double value, std::size_t width) {
    const NumberText t(value);
    if (t.size < width) text_.append(width - t.size, ' ');
    text_.append(t.buf.data(), t.size);
}

std::size_t ExportText::width_of(double value) {
    return NumberText(value).size;
}

void ExportText::integer(std::int64_t value) {
    std::array<char, 24> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    text_.append(buf.data(), r.ptr);
}

bool ExportText::end_line() {
    text_.push_back('\n');
    return text_.size() < piece_bytes || finish();
}

bool ExportText::finish() {
    const bool ok = text_.empty() || sink_.write(text_);
    text_.clear();
    return ok;
}

}  // namespace rate::inspect
