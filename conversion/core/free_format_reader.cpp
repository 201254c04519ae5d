#include "free_format_reader.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

namespace rate {

namespace {

bool is_blank(int c) noexcept {
    return c == ' ' || c == '\t';
}

// A count's value; counts beyond any step's length all mean "the rest of
// the step", so a long one saturates.
std::int64_t count_of(const NumberToken& t) noexcept {
    return t.significant <= 18 ? static_cast<std::int64_t>(t.mantissa)
                               : std::numeric_limits<std::int64_t>::max();
}

}  // namespace

// 16 bytes at once, where the chunk holds them: one comparison finds the
// end of the blanks before an item, however many there are.
[[gnu::always_inline]] inline int FreeFormatReader::skip_blanks() noexcept {
    const char* p = in_.next();
    if (in_.available() >= 16) {
        const unsigned n = scan_detail::leading_blanks(p);
        if (n < 16) {
            in_.skip_to(p + n);
            return static_cast<unsigned char>(p[n]);
        }
    }
    const char* const end = in_.chunk_end();
    while (p != end && is_blank(static_cast<unsigned char>(*p)))
        ++p;
    in_.skip_to(p);
    if (p != end) return static_cast<unsigned char>(*p);
    return skip_blanks_slowly();
}

int FreeFormatReader::skip_blanks_slowly() noexcept {
    int c = in_.peek();
    while (is_blank(c)) {
        in_.advance();
        c = in_.peek();
    }
    return c;
}

// Returns the first byte of the next item, end_of_input, or lone_cr for a CR
// that does not start a line end (it is consumed; its place is kept).
[[gnu::noinline]] int FreeFormatReader::skip_blanks_and_line_ends() noexcept {
    for (;;) {
        const int c = in_.peek();
        if (is_blank(c)) {
            in_.advance();
        } else if (c == '\n') {
            in_.advance();
            start_line();
        } else if (c == '\r') {
            // Looking past a CR needs the next byte, which may lie in the
            // next chunk; a lone CR fails the read, so consuming it is safe.
            lone_cr_offset_ = in_.offset();
            in_.advance();
            if (in_.peek() != '\n') return lone_cr;
        } else {
            return c;
        }
    }
}

// At a CR: whether an LF follows it (the CR is consumed either way).
bool FreeFormatReader::at_line_end() noexcept {
    in_.advance();
    return in_.peek() == '\n';
}

void FreeFormatReader::skip_rest_of_line() noexcept {
    if (in_.available() != 0 && *in_.next() == '\n') {
        in_.advance();
        start_line();
        return;
    }
    for (;;) {
        if (in_.available() == 0 && in_.refill() == end_of_input) return;
        const char* const next = in_.next();
        const void* lf = std::memchr(next, '\n', static_cast<std::size_t>(in_.available()));
        if (lf != nullptr) {
            in_.skip_to(static_cast<const char*>(lf) + 1);
            start_line();
            return;
        }
        in_.skip_to(in_.chunk_end());
    }
}

[[gnu::cold, gnu::noinline]] ReadFailure FreeFormatReader::fail(ReadFailure failure,
                                                                std::int64_t where) noexcept {
    // Whatever the parse made of it, a read that failed is reported as such.
    if (in_.error() != 0) failure = ReadFailure::read_error;
    failure_offset_ = where;
    return failure;
}

void FreeFormatReader::begin_item(std::int64_t begin, std::int64_t end, int first, int count,
                                  ItemKind kind, std::int64_t dropped) noexcept {
    if (seen_.item_open) observer_->item(seen_.item);
    seen_.item = {begin, end, first, count, kind, false, dropped};
    seen_.item_open = true;
}

// Where the text that the step discards begins, before it is skipped. The
// blanks and the CR looked past are discarded with it.
void FreeFormatReader::find_rest(bool owes_repetitions) noexcept {
    int c = skip_blanks_slowly();
    if (owes_repetitions && c == ',') {
        seen_.item.comma_separator = true;
        in_.advance();
        c = skip_blanks_slowly();
    }
    const std::int64_t at = in_.offset();
    if (c == '\r') {
        if (at_line_end()) return;
    } else if (c == '\n' || c == end_of_input) {
        return;
    }
    seen_.rest = at;
}

ReadFailure FreeFormatReader::read_observed_step(double* dest, int count) noexcept {
    const std::int64_t begin = in_.offset();
    seen_ = Seen{};
    const ReadFailure f = read_step_as<true>(dest, count);
    if (seen_.item_open) observer_->item(seen_.item);
    if (f == ReadFailure::none) {
        observer_->step_ends(
            {steps_observed_, begin, seen_.slash, seen_.rest, in_.offset(), dest, count});
    }
    ++steps_observed_;
    return f;
}

template <bool observed>
ReadFailure FreeFormatReader::read_step_as(double* dest, int count) noexcept {
    if (in_.at_end()) return fail(ReadFailure::read_start_end_of_file, in_.offset());
    NumberToken& t = token_;
    Item pending;              // the latest item: its value or a null, and its count
    std::int64_t repeats = 0;  // destinations still owed to it
    constexpr int unknown = -3;
    int c = unknown;  // the byte at the place, when the blanks before it are gone
    // Where the latest number ended on a blank, while only blanks followed
    // it up to the next item in the same chunk; else nullptr.
    const char* field = nullptr;
    std::int64_t field_chunk = 0;
    for (int i = 0; i < count; ++i) {
        if (in_.at_end()) return fail(ReadFailure::list_in_end_of_file, in_.offset());
        if (repeats > 0) {
            if (!pending.null) dest[i] = pending.value;
            --repeats;
            // The comma after an item is its separator, unless the item
            // still owes repetitions: then it belongs to the last of them.
            if (skip_blanks() == ',' && repeats == 0) {
                in_.advance();
                if constexpr (observed) seen_.item.comma_separator = true;
            }
            c = unknown;
            continue;
        }
        if (c == unknown) c = skip_blanks();
        if (static_cast<unsigned>(c - '0') > 9) {  // all but the commonest start of an item
            if (c == '\n' || c == '\r') {
                c = skip_blanks_and_line_ends();
                field = nullptr;
            }
            if (c == ',') {
                field = nullptr;
                if constexpr (observed) {
                    const std::int64_t at = in_.offset();
                    begin_item(at, at + 1, i, 1, ItemKind::comma);
                }
                in_.advance();
                c = unknown;
                continue;
            }
            if (c == '/') {
                if constexpr (observed) seen_.slash = in_.offset();
                in_.advance();
                break;
            }
            if (c == end_of_input) return fail(ReadFailure::list_in_end_of_file, in_.offset());
            if (c == lone_cr) return fail(ReadFailure::invalid_number, lone_cr_offset_);
        }

        const std::int64_t start = in_.offset();
        scan_number(in_, t);
        if (t.any_digit && t.end <= NumberEnd::slash) {
            // A number that a separator ends: the common case. It owes no
            // repetition, so it need not be kept as `pending`.
            dest[i] = number_value(t);
            if constexpr (observed) {
                begin_item(start, in_.offset(), i, 1, ItemKind::number);
            } else if (t.end != NumberEnd::blank) {
                field = nullptr;
            } else {
                if (field != nullptr && in_.chunk_offset() == field_chunk) {
                    i = repeat_fields(dest, i, count, in_.next() - field);
                }
                field = t.end == NumberEnd::blank ? in_.next() : nullptr;
                field_chunk = in_.chunk_offset();
            }
        } else {
            field = nullptr;
            if (const ReadFailure f = finish_item(t, start, pending); f != ReadFailure::none) {
                return f;
            }
            if (!pending.null) dest[i] = pending.value;
            repeats = pending.count - 1;
            if constexpr (observed) {
                // Nulls after a count that a CR LF ends have consumed the CR.
                const bool past_cr = pending.null && t.end == NumberEnd::carriage_return;
                const std::int64_t fills = std::min<std::int64_t>(pending.count, count - i);
                begin_item(start, in_.offset() - (past_cr ? 1 : 0), i, static_cast<int>(fills),
                           !pending.null     ? ItemKind::number
                           : pending.counted ? ItemKind::nulls
                                             : ItemKind::null,
                           pending.count - fills);
            }
        }
        // What ended the item is at the place, unless it was a CR LF.
        c = unknown;
        if (t.end == NumberEnd::blank) {
            c = skip_blanks();
            if (c == ',' && repeats == 0) {
                in_.advance();
                c = unknown;
                field = nullptr;
                if constexpr (observed) seen_.item.comma_separator = true;
            }
        } else if (t.end == NumberEnd::comma && repeats == 0) {
            in_.advance();
            if constexpr (observed) seen_.item.comma_separator = true;
        }
    }
    if constexpr (observed) find_rest(repeats > 0);
    skip_rest_of_line();
    if (in_.error() != 0) return fail(ReadFailure::read_error, in_.offset());
    return ReadFailure::none;
}

template ReadFailure FreeFormatReader::read_step_as<false>(double*, int) noexcept;

// Runs of one value are common (zeros above all), and each is then written
// the same way: the `length` bytes before the place (the blank that ended
// the number before, any more blanks, the latest number, dest[i]) come again
// from the place, with a separator after them. Such a copy reads as the same
// blanks and the same number, so it gives dest[i + 1] the same value, as the
// item-by-item path would after one comparison of bytes. Returns the
// latest destination filled; the token's end is the latest number's.
int FreeFormatReader::repeat_fields(double* dest, int i, int count,
                                    std::ptrdiff_t length) noexcept {
    if (length > 16) return i;
    const auto n = static_cast<unsigned>(length);
    const std::uint64_t mask0 = scan_detail::prefix_masks[n].of[0];
    const std::uint64_t mask1 = scan_detail::prefix_masks[n].of[1];
    const double value = dest[i];
    // In locals: the token's stores are of bytes, which might alias them.
    const char* p = in_.next();
    const char* const last = in_.chunk_end() - 32;
    NumberEnd end = NumberEnd::blank;
    while (i + 1 < count && p <= last) {
        using scan_detail::load_word;
        if ((((load_word(p) ^ load_word(p - n)) & mask0) |
             ((load_word(p + 8) ^ load_word(p + 8 - n)) & mask1)) != 0) {
            break;
        }
        const NumberEnd after = scan_detail::end_of_byte.of[static_cast<unsigned char>(p[n])];
        if (after > NumberEnd::slash) break;
        dest[++i] = value;
        p += n;
        end = after;
        if (end != NumberEnd::blank) break;
    }
    in_.skip_to(p);
    token_.end = end;
    return i;
}

// Any item but a number that a separator ends, scanned into `t` from
// `start`: a count and what follows it, a null, a number that ends
// elsewhere, or a failure.
ReadFailure FreeFormatReader::finish_item(NumberToken& t, std::int64_t start, Item& item) noexcept {
    item = Item{};
    bool after_count = false;
    if (t.end == NumberEnd::asterisk && !t.point && !t.exponent) {
        // More than 40 significant digits leave a scale.
        if (t.negative || t.significant == 0 || t.scale != 0) {
            return fail(ReadFailure::bad_repetition_count, start);
        }
        item.count = count_of(t);
        item.counted = true;
        in_.advance();
        // One count per item: in "2*3*4" the item ends before "*4".
        scan_number(in_, t);
        after_count = true;
    }
    if (t.end == NumberEnd::bad_exponent) {
        return fail(ReadFailure::exponent_field, start);
    }
    if (t.any_digit) {
        if (t.end == NumberEnd::high_byte) return fail(ReadFailure::invalid_number, in_.offset());
        item.value = number_value(t);
        return ReadFailure::none;
    }
    const bool null = t.end == NumberEnd::comma || t.end == NumberEnd::slash ||
                      (after_count && (t.end == NumberEnd::blank || t.end == NumberEnd::line_feed ||
                                       (t.end == NumberEnd::carriage_return && at_line_end())));
    if (!null) return fail(ReadFailure::invalid_number, start);
    item.null = true;
    return ReadFailure::none;
}

}  // namespace rate
