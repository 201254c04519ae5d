#include "free_format_reader.hpp"

#include <array>
#include <charconv>
#include <cstring>
#include <limits>

namespace rate {

namespace {

constexpr int max_significant_digits = 40;
constexpr std::int64_t max_exponent = 99'999'999;

bool is_blank(int c) noexcept {
    return c == ' ' || c == '\t';
}
bool is_digit(int c) noexcept {
    return c >= '0' && c <= '9';
}

// The plain path scans a copy of this many bytes of the chunk, ended by a
// NUL that stops every loop, and takes only numbers that end inside it.
constexpr std::ptrdiff_t plain_window = 40;
static_assert(plain_window <= max_significant_digits, "no digit of a plain number is dropped");

// What each byte may be in a plain number, one bit per role.
constexpr unsigned char blank_byte = 1;
constexpr unsigned char digit_byte = 2;
constexpr unsigned char nonzero_digit_byte = 4;
constexpr unsigned char end_byte = 8;  // ends a plain number
constexpr auto byte_roles = [] {
    std::array<unsigned char, 256> roles{};
    roles[' '] = roles['\t'] = blank_byte | end_byte;
    roles['\n'] = roles['\r'] = roles[','] = roles['/'] = end_byte;
    roles['0'] = digit_byte;
    for (int c = '1'; c <= '9'; ++c)
        roles[static_cast<std::size_t>(c)] = digit_byte | nonzero_digit_byte;
    return roles;
}();
unsigned role(const char* p) noexcept {
    return byte_roles[static_cast<unsigned char>(*p)];
}

// Row n: n bytes of 0xFF, then zeros.
constexpr auto prefix_masks = [] {
    std::array<std::array<unsigned char, 16>, 17> masks{};
    for (std::size_t n = 0; n <= 16; ++n) {
        for (std::size_t i = 0; i < n; ++i)
            masks[n][i] = 0xFF;
    }
    return masks;
}();

// Whether the 16 bytes at `text` agree with `pattern` wherever `mask` is set.
bool same_masked(const char* text, const unsigned char* pattern,
                 const unsigned char* mask) noexcept {
    std::uint64_t t[2];
    std::uint64_t p[2];
    std::uint64_t m[2];
    std::memcpy(t, text, sizeof t);
    std::memcpy(p, pattern, sizeof p);
    std::memcpy(m, mask, sizeof m);
    return (((t[0] ^ p[0]) & m[0]) | ((t[1] ^ p[1]) & m[1])) == 0;
}

// The standard conversion of the text of a plain number with no exponent,
// as it stands.
[[gnu::noinline]] bool convert(const char* first, const char* last, bool negative,
                               double& value) noexcept {
    double v = 0.0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc{} || end != last) return false;
    value = negative ? -v : v;
    return true;
}

// The standard conversion of a plain number whose mantissa is `whole`
// digits, then `fraction` digits after a point (32 at most each, with 32
// readable bytes after their first), and whose exponent is `exponent`. It is
// handed the same value as its digits, the point and trailing zeros gone,
// and a power of ten, which is the text it reads fastest. False when the
// value is out of the double range.
[[gnu::noinline]] bool convert(const char* whole, int whole_size, const char* fraction,
                               int fraction_size, int exponent, bool negative,
                               double& value) noexcept {
    char text[80];
    std::memcpy(text, whole, 32);
    std::memcpy(text + whole_size, fraction, 32);
    int size = whole_size + fraction_size;
    int first = 0;
    while (text[first] == '0')
        ++first;  // some digit is not
    int power = exponent - fraction_size;
    while (text[size - 1] == '0') {
        --size;
        ++power;
    }
    text[size++] = 'e';
    char* const end = std::to_chars(text + size, text + sizeof text, power).ptr;
    double v = 0.0;
    const auto [stop, ec] = std::from_chars(text + first, end, v);
    if (ec != std::errc{} || stop != end) return false;
    value = negative ? -v : v;
    return true;
}

}  // namespace

struct FreeFormatReader::Item {
    double value = 0.0;
    bool null = false;
    std::int64_t count = 1;  // destinations the item fills
};

// The significant digits of a mantissa: `digits` times ten to the `scale`.
struct FreeFormatReader::Mantissa {
    char digits[max_significant_digits];
    int significant = 0;
    bool any_digit = false;  // leading zeros count here, not in `significant`
    std::int64_t scale = 0;

    [[nodiscard]] std::int64_t count_value() const noexcept {
        std::int64_t v = 0;
        for (int i = 0; i < significant; ++i) {
            if (v > (std::numeric_limits<std::int64_t>::max() - 9) / 10) {
                return std::numeric_limits<std::int64_t>::max();
            }
            v = v * 10 + (digits[i] - '0');
        }
        return v;
    }
};

int FreeFormatReader::refill() noexcept {
    if (eof_) return end_of_input;
    chunk_offset_ += end_ - chunk_begin_;
    Chunk chunk = source_.next_chunk();
    if (chunk.size == 0) {
        // A failed read ends the input too; the step reports the error.
        eof_ = true;
        error_ = chunk.error;
        chunk_begin_ = cur_ = end_;
        return end_of_input;
    }
    chunk_begin_ = cur_ = chunk.data;
    end_ = chunk.data + chunk.size;
    return static_cast<unsigned char>(*cur_);
}

int FreeFormatReader::skip_blanks() noexcept {
    int c = peek();
    while (is_blank(c)) {
        advance();
        c = peek();
    }
    return c;
}

// Returns the first byte of the next item, end_of_input, or lone_cr for a CR
// that does not start a line end (it is consumed; its place is kept).
int FreeFormatReader::skip_blanks_and_line_ends() noexcept {
    for (;;) {
        int c = peek();
        if (is_blank(c)) {
            advance();
        } else if (c == '\n') {
            advance();
            start_line();
        } else if (c == '\r') {
            // Looking past a CR needs the next byte, which may lie in the
            // next chunk; a lone CR fails the read, so consuming it is safe.
            lone_cr_position_ = here();
            advance();
            if (peek() != '\n') return lone_cr;
        } else {
            return c;
        }
    }
}

// A line end at `c`: LF, or CR followed by LF (the CR is consumed then).
bool FreeFormatReader::at_line_end(int c) noexcept {
    if (c == '\n') return true;
    if (c != '\r') return false;
    advance();
    return peek() == '\n';
}

void FreeFormatReader::skip_rest_of_line() noexcept {
    for (;;) {
        if (cur_ == end_ && refill() == end_of_input) return;
        const void* lf = std::memchr(cur_, '\n', static_cast<std::size_t>(end_ - cur_));
        if (lf != nullptr) {
            cur_ = static_cast<const char*>(lf) + 1;
            start_line();
            return;
        }
        cur_ = end_;
    }
}

ReadFailure FreeFormatReader::fail(ReadFailure failure, TextPosition where) noexcept {
    // Whatever the parse made of it, a read that failed is reported as such.
    if (error_ != 0) failure = ReadFailure::read_error;
    failure_position_ = where;
    return failure;
}

ReadFailure FreeFormatReader::read_step(double* dest, int count) noexcept {
    if (eof_) return fail(ReadFailure::read_start_end_of_file, here());
    Item pending;
    std::int64_t repeats = 0;  // destinations still owed to `pending`
    for (int i = 0; i < count; ++i) {
        if (eof_) return fail(ReadFailure::list_in_end_of_file, here());
        if (repeats > 0) {
            if (!pending.null) dest[i] = pending.value;
            --repeats;
        } else if (const Plain plain = read_plain_number(dest[i]); plain != Plain::not_taken) {
            if (plain == Plain::number_and_separator) continue;
        } else {
            int c = skip_blanks_and_line_ends();
            if (c == end_of_input) return fail(ReadFailure::list_in_end_of_file, here());
            if (c == lone_cr) return fail(ReadFailure::invalid_number, lone_cr_position_);
            if (c == ',') {
                advance();
                continue;
            }
            if (c == '/') {
                advance();
                break;
            }
            if (ReadFailure f = read_item(pending); f != ReadFailure::none) return f;
            if (!pending.null) dest[i] = pending.value;
            repeats = pending.count - 1;
        }
        // The comma after an item is its separator, unless the item still
        // owes repetitions: then it belongs to the last of them.
        if (skip_blanks() == ',' && repeats == 0) advance();
    }
    skip_rest_of_line();
    if (error_ != 0) return fail(ReadFailure::read_error, here());
    return ReadFailure::none;
}

int FreeFormatReader::take_integer_digits(Mantissa& m, int c) noexcept {
    while (is_digit(c)) {
        m.any_digit = true;
        if (m.significant < max_significant_digits) {
            if (c != '0' || m.significant != 0) m.digits[m.significant++] = static_cast<char>(c);
        } else {
            ++m.scale;  // dropped, but it still counts a power of ten
        }
        advance();
        c = peek();
    }
    return c;
}

int FreeFormatReader::take_fraction_digits(Mantissa& m, int c) noexcept {
    while (is_digit(c)) {
        m.any_digit = true;
        if (m.significant == 0 && c == '0') {
            --m.scale;
        } else if (m.significant < max_significant_digits) {
            m.digits[m.significant++] = static_cast<char>(c);
            --m.scale;
        }
        advance();
        c = peek();
    }
    return c;
}

// `c` is the first byte after the exponent letter, or the exponent's sign;
// `item` is where the number began, for the report.
ReadFailure FreeFormatReader::take_exponent(int c, std::int64_t& exponent,
                                            TextPosition item) noexcept {
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        advance();
        c = peek();
    }
    if (!is_digit(c)) return fail(ReadFailure::exponent_field, item);
    std::int64_t value = 0;
    while (is_digit(c)) {
        value = value * 10 + (c - '0');
        if (value > max_exponent) return fail(ReadFailure::exponent_field, item);
        advance();
        c = peek();
    }
    exponent = negative ? -value : value;
    return ReadFailure::none;
}

// The common shapes, [sign] digits [. digits] [E|e|D|d [sign] digits], after
// blanks on the same line, ending at a blank, line end, comma or slash, with
// no digit to drop: the standard conversion is handed the same value, as
// digits and a power of ten. The blanks after the number and a comma, its
// separator, are consumed too when they end inside the window. Anything
// else, and a value out of the double range, is left to read_item, which
// gives the same value by the whole grammar; only blanks have been consumed
// then.
[[gnu::always_inline]] inline FreeFormatReader::Plain FreeFormatReader::read_plain_number(
    double& value) noexcept {
    // The chunk holds 16 bytes past the window: the comparison with the
    // latest number may load them.
    if (end_ - cur_ < plain_window + 16) return Plain::not_taken;
    // NULs after the copy: they stop every scan, and the digits handed on
    // may be read 32 bytes at a time.
    char w[plain_window + 32];
    std::memcpy(w, cur_, plain_window);
    std::memset(w + plain_window, 0, 32);
    const char* const base = cur_;
    const char* p = w;
    while (role(p) & blank_byte)
        ++p;
    cur_ = base + (p - w);  // blanks go, whatever follows
    const char* const start = p;
    // The same bytes as the latest number, and a byte that ends a number
    // after them: the same number, of the same value.
    if (const int n = last_plain_.size; n != 0 && p - w + n < plain_window &&
                                        (role(p + n) & end_byte) != 0 &&
                                        same_masked(cur_, last_plain_.text, last_plain_.mask)) {
        value = last_plain_.value;
        p += n;
        return after_plain_number(w, base, p);
    }
    const bool negative = *p == '-';
    if (negative || *p == '+') ++p;
    const char* const digits = p;
    unsigned seen = 0;  // the roles of the digits or'ed together
    for (unsigned r; (r = role(p)) & digit_byte; ++p)
        seen |= r;
    const auto whole_size = static_cast<int>(p - digits);
    const char* fraction = p;
    int fraction_size = 0;
    if (*p == '.') {
        fraction = ++p;
        for (unsigned r; (r = role(p)) & digit_byte; ++p)
            seen |= r;
        fraction_size = static_cast<int>(p - fraction);
    }
    if (whole_size + fraction_size == 0) return Plain::not_taken;
    int exponent = 0;
    const bool has_exponent = *p == 'E' || *p == 'e' || *p == 'D' || *p == 'd';
    if (has_exponent) {
        ++p;
        const bool minus = *p == '-';
        if (minus || *p == '+') ++p;
        const char* const exponent_digits = p;
        // A long exponent may meet the grammar's limit: read_item's business.
        for (; role(p) & digit_byte; ++p) {
            if (p - exponent_digits < 4) exponent = exponent * 10 + (*p - '0');
        }
        if (p == exponent_digits || p - exponent_digits > 4) return Plain::not_taken;
        if (minus) exponent = -exponent;
    }
    // The NUL at the end of the copy is no terminator: a number that runs
    // up to it may go on beyond the window.
    if ((role(p) & end_byte) == 0) return Plain::not_taken;
    if ((seen & nonzero_digit_byte) == 0) {
        value = 0.0;  // all zeros: +0.0 whatever the sign
    } else if (!has_exponent) {
        if (!convert(base + (digits - w), base + (p - w), negative, value)) return Plain::not_taken;
    } else if (whole_size > 32 || fraction_size > 32 ||
               !convert(digits, whole_size, fraction, fraction_size, exponent, negative, value)) {
        return Plain::not_taken;
    }
    if (const auto n = p - start; n <= 16) {
        std::memcpy(last_plain_.text, cur_, sizeof last_plain_.text);
        std::memcpy(last_plain_.mask, prefix_masks[static_cast<std::size_t>(n)].data(),
                    sizeof last_plain_.mask);
        last_plain_.size = static_cast<int>(n);
        last_plain_.value = value;
    }
    return after_plain_number(w, base, p);
}

// `p` is just after a plain number in the copy `w` of the chunk from `base`
// on: the blanks after it and a comma, its separator, are consumed too when
// they end inside the window.
[[gnu::always_inline]] inline FreeFormatReader::Plain FreeFormatReader::after_plain_number(
    const char* w, const char* base, const char* p) noexcept {
    const char* const last = base + (p - w);
    const char* q = p;
    while (role(q) & blank_byte)
        ++q;
    if (*q == '\0') {
        cur_ = last;
        return Plain::number;
    }
    cur_ = base + (q - w) + (*q == ',' ? 1 : 0);
    return Plain::number_and_separator;
}

ReadFailure FreeFormatReader::read_item(Item& item) noexcept {
    const TextPosition start = here();
    item = Item{};
    bool after_count = false;
    for (;;) {
        int c = peek();
        bool negative = false;
        if (c == '+' || c == '-') {
            negative = c == '-';
            advance();
            c = peek();
        }
        Mantissa m;
        c = take_integer_digits(m, c);
        if (c == '*' && !after_count) {
            if (negative || m.significant == 0 || m.scale != 0) {
                return fail(ReadFailure::bad_repetition_count, start);
            }
            // Counts beyond any step's length all mean "the rest of the step".
            item.count = m.count_value();
            advance();
            c = peek();
            if (c == '\r' && !at_line_end(c)) return fail(ReadFailure::invalid_number, start);
            if (is_blank(c) || c == ',' || c == '/' || c == '\r' || c == '\n') {
                item.null = true;
                return ReadFailure::none;
            }
            after_count = true;  // one count per item: "2*3*4" ends before "*4"
            continue;
        }
        if (c == '.') {
            advance();
            c = take_fraction_digits(m, peek());
        }
        if (!m.any_digit) {
            if (c == ',' || c == '/' || (after_count && (is_blank(c) || at_line_end(c)))) {
                item.null = true;
                return ReadFailure::none;
            }
            return fail(ReadFailure::invalid_number, start);
        }
        std::int64_t exponent = 0;
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
            advance();
            if (ReadFailure f = take_exponent(peek(), exponent, start); f != ReadFailure::none)
                return f;
        } else if (c == '+' || c == '-') {
            if (ReadFailure f = take_exponent(c, exponent, start); f != ReadFailure::none) return f;
        }
        if (peek() >= 0x80) return fail(ReadFailure::invalid_number, here());

        if (m.significant == 0) {
            item.value = 0.0;  // all zeros: +0.0 whatever the sign
            return ReadFailure::none;
        }
        // digits, 'e', the power of ten: at most 40 + 1 + 20 characters
        char text[max_significant_digits + 24];
        std::memcpy(text, m.digits, static_cast<std::size_t>(m.significant));
        char* p = text + m.significant;
        *p++ = 'e';
        const std::int64_t power = m.scale + exponent;
        p = std::to_chars(p, text + sizeof text, power).ptr;
        double value = 0.0;
        if (std::from_chars(text, p, value).ec == std::errc::result_out_of_range) {
            // Beyond the double range: infinity when the number is at least 1,
            // else zero, as the standard conversion gives them.
            value = m.significant + power > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        }
        item.value = negative ? -value : value;
        return ReadFailure::none;
    }
}

}  // namespace rate
