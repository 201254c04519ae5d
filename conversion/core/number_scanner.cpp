#include "number_scanner.hpp"

#include <charconv>
#include <limits>

namespace rate {

int ChunkCursor::refill() noexcept {
    if (eof_) return end_of_input;
    chunk_offset_ += end_ - chunk_begin_;
    const Chunk chunk = source_.next_chunk();
    if (chunk.size == 0) {
        // A failed read ends the input too; the reader reports the error.
        eof_ = true;
        error_ = chunk.error;
        chunk_begin_ = cur_ = end_;
        return end_of_input;
    }
    chunk_begin_ = cur_ = chunk.data;
    end_ = chunk.data + chunk.size;
    return static_cast<unsigned char>(*cur_);
}

namespace scan_detail {

Window load_window_slowly(ChunkCursor& in, char* spill) noexcept {
    // An empty chunk is used up: the next one, or the end of the input.
    if (in.available() == 0) in.refill();
    if (in.available() >= 32) return window_at(in.next(), in.next(), 16);
    const auto n = static_cast<unsigned>(std::min<std::ptrdiff_t>(in.available(), 16));
    std::memset(spill, 0, 32);
    // At the end of the input the place may be no byte at all.
    if (n != 0) std::memcpy(spill, in.next(), n);
    return window_at(spill, in.next(), n);
}

Window next_window(ChunkCursor& in, const char* from, char* spill) noexcept {
    in.skip_to(from);
    return load_window(in, spill);
}

bool scan_in_window(ChunkCursor& in, NumberToken& t) noexcept {
    return scan<true>(in, t);
}

void scan_anywhere(ChunkCursor& in, NumberToken& t) noexcept {
    scan<false>(in, t);
}

// The standard conversion of "digits e power": the text it reads fastest,
// and the same value as the number's own text.
double convert_digits(const NumberToken& t, std::int64_t power) noexcept {
    // digits, 'e', the power: at most 40 + 1 + 20 characters
    char text[kept_digits + 24];
    std::memcpy(text, t.digits, static_cast<std::size_t>(t.significant));
    char* p = text + t.significant;
    *p++ = 'e';
    p = std::to_chars(p, text + sizeof text, power).ptr;
    double value = 0.0;
    if (std::from_chars(text, p, value).ec == std::errc::result_out_of_range) {
        // Beyond the double range: infinity when the number is at least 1,
        // else zero, as the standard conversion gives them.
        value = t.significant + power > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value;
}

}  // namespace scan_detail

}  // namespace rate
