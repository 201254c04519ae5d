/*
 * Runs one reader over the same bytes in several ways and aborts on the first disagreement or
 * broken rule. check_read_properties reads the text once into the static Snapshot `whole` and
 * checks its values. It then rereads into `other` in chunks, under an AccountCheck observer, with
 * CR LF line ends, with trailing junk and as a written-back grid, comparing each result with
 * require_same. AccountCheck records what the reader tells it, keeping broken rules in `broken`
 * and a digest of every field. check_exact_steps instead drives FreeFormatReader step by step into
 * buffers of exact size.
 */
#include "read_properties.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <rate/byte_source.hpp>
#include <rate/rate_file_reader.hpp>
#include <rate/read_observer.hpp>
#include <string>
#include <vector>

#include "free_format_reader.hpp"

namespace rate::fuzz {

namespace {

// Prints the property and its detail, then aborts so that the fuzzer records the input as a crash.
[[noreturn]] void violated(const char* property, const char* detail = "") {
    std::fprintf(stderr, "property violated: %s %s\n", property, detail);
    std::abort();
}

void require(bool holds, const char* property, const char* detail = "") {
    if (!holds) violated(property, detail);
}

// Compares by bits, so +0.0 (all zero) and -0.0 (sign bit set) differ, and a NaN equals itself.
std::uint64_t bits_of(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// What a read gave: its outcome and the grid it filled, every declared
// element of the four input arrays, spare ones included. The memory is
// kept from one read to the next: a fuzz target reads thousands of inputs,
// and a large grid's fresh pages cost more than reading into it.
struct Snapshot {
    RateReadResult result;
    GridShape shape{0, 0};
    std::vector<double> arrays[4];  // slp35, slp125, a1, a2

    // A zeroed grid of `s` over this snapshot's memory.
    Grid zeroed_grid(GridShape s) {
        // The shape is kept so that grid() can later rebuild the same view without zeroing.
        shape = s;
        const std::size_t sizes[4] = {series_elements(s), series_elements(s), record_elements(s),
                                      record_elements(s)};
        // memset, not a loop of the fuzzer's traced comparisons.
        for (int a = 0; a < 4; ++a) {
            // resize keeps the vector's capacity, so after the first full-size read no memory is
            // allocated again.
            arrays[a].resize(sizes[a]);
            // resize only initializes new elements; those left by the previous read would survive
            // without this memset.
            std::memset(arrays[a].data(), 0, sizes[a] * sizeof(double));
        }
        return Grid(s, {arrays[0].data(), arrays[1].data(), arrays[2].data(), arrays[3].data()});
    }
    // A view of the values the last read left, used only after read_snapshot has filled them.
    [[nodiscard]] Grid grid() {
        return Grid(shape,
                    {arrays[0].data(), arrays[1].data(), arrays[2].data(), arrays[3].data()});
    }
    // Bit for bit the same values.
    [[nodiscard]] bool same_values(const Snapshot& other) const {
        for (int a = 0; a < 4; ++a) {
            // The sizes are compared first, so memcmp never reads past the shorter array.
            if (arrays[a].size() != other.arrays[a].size() ||
                std::memcmp(arrays[a].data(), other.arrays[a].data(),
                            arrays[a].size() * sizeof(double)) != 0)
                return false;
        }
        return true;
    }
};

// Visits one spare subfault beyond nw and beyond nl, and one spare sample past samples_per_series.
// For example, with nw=2 and nl=3, iw runs 1..3 and il runs 1..4, so (3,1) and (1,4) are spare.
// Records get no spare value index of their own.
template <typename Visit>
void for_each_element(const Grid& grid, Visit visit) {
    const GridShape s = grid.shape();
    for (std::int32_t iw = 1; iw <= s.nw + 1; ++iw) {
        for (std::int32_t il = 1; il <= s.nl + 1; ++il) {
            const bool spare_subfault = iw > s.nw || il > s.nl;
            for (std::int32_t k = 1; k <= samples_per_series + 1; ++k) {
                const bool spare = spare_subfault || k > samples_per_series;
                visit(grid.slp35(k, il, iw), spare, iw, il);
                visit(grid.slp125(k, il, iw), spare, iw, il);
            }
            for (std::int32_t v = 1; v <= values_per_record; ++v) {
                visit(grid.a1(v, il, iw), spare_subfault, iw, il);
                visit(grid.a2(v, il, iw), spare_subfault, iw, il);
            }
        }
    }
}

// read_error is rejected because MemorySource reads from memory. The return after the switch
// covers an enum value outside its cases.
bool known_failure(ReadFailure f) {
    switch (f) {
        case ReadFailure::none:
        case ReadFailure::list_in_end_of_file:
        case ReadFailure::read_start_end_of_file:
        case ReadFailure::invalid_number:
        case ReadFailure::bad_repetition_count:
        case ReadFailure::exponent_field:
            return true;
        case ReadFailure::read_error:
            return false;  // memory never fails
    }
    return false;
}

// Lines of `text`, the last one unended or empty included. With memchr, not
// a loop of the fuzzer's traced comparisons: it runs over megabytes.
std::int64_t line_count(std::string_view text) {
    // Starts at 1, so text without a newline is one line, and "a\n" counts two because its empty
    // last line is included.
    std::int64_t lines = 1;
    for (const char *p = text.data(), *end = p + text.size();
         (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))));
         ++p)
        ++lines;
    return lines;
}

// Reads `text` into `snap` and checks what any read must show.
void read_snapshot(Snapshot& snap, std::string_view text, GridShape shape, std::size_t chunk_size,
                   AccountCheck* account = nullptr) {
    // The grid is zeroed first, so the checks that spare or unread elements stay +0.0 mean
    // something.
    Grid grid = snap.zeroed_grid(shape);
    MemorySource source(text, chunk_size);
    snap.result = read_rate_file(source, grid, account);
    const RateReadResult& r = snap.result;
    require(known_failure(r.failure), "failure is one of the reader's report kinds");
    if (!r.ok()) {
        require(!failure_operation(r.failure).empty() && !failure_reason(r.failure, 0).empty(),
                "a failure has a report line");
        // Subfaults and steps are counted from 1.
        require(r.iw >= 1 && r.iw <= shape.nw && r.il >= 1 && r.il <= shape.nl,
                "failure names a subfault of the grid");
        require(r.step >= 1 && r.step <= steps_per_block, "failure names a step of the block");
        // A consumed line is never examined: only the start of its step can fail.
        require(r.step < 8 || r.step > 9 || r.failure == ReadFailure::read_start_end_of_file,
                "a consumed line fails only at its start");
        // line_count includes an empty last line, so a failure at the end of a text that ends with
        // a newline still passes.
        require(
            r.position.line >= 1 && r.position.line <= line_count(text) && r.position.column >= 1,
            "failure position lies in the text");
    }
}

// What the values of any read must show. Checked on the whole text's read
// alone: every other read must give the same bits.
void check_values(Snapshot& snap) {
    // Only `whole` is checked here. Every other read must match it bit for bit through
    // require_same.
    const RateReadResult& r = snap.result;
    for_each_element(snap.grid(), [&](double v, bool spare, std::int32_t iw, std::int32_t il) {
        if (spare) require(bits_of(v) == 0, "spare elements stay +0.0");
        require(!std::isnan(v), "the reader never yields a NaN");
        // Reading stops at the failure: later subfaults keep their zero.
        if (!r.ok() && (iw > r.iw || (iw == r.iw && il > r.il))) {
            require(bits_of(v) == 0, "nothing is stored after the failing subfault");
        }
    });
}

// The CR LF comparisons pass false for same_column because their texts have extra bytes; the
// failure line must still match.
void require_same(const Snapshot& a, const Snapshot& b, bool same_column, const char* property) {
    require(a.result.failure == b.result.failure, property, "(failure kind)");
    require(
        a.result.iw == b.result.iw && a.result.il == b.result.il && a.result.step == b.result.step,
        property, "(failing subfault or step)");
    require(a.result.position.line == b.result.position.line, property, "(failure line)");
    if (same_column)
        require(a.result.position.column == b.result.position.column, property, "(failure column)");
    require(a.same_values(b), property, "(values)");
}

// to_chars writes the shortest text that reads back to the same double. The overflowing and
// underflowing literals rely on the reader producing the infinity or -0.0 again, which the
// write-back check confirms.
void append_value(std::string& out, double v) {
    if (std::isinf(v)) {
        out += v < 0 ? "-1e999" : "1e999";
    } else if (v == 0.0 && std::signbit(v)) {
        out += "-1e-999";  // a minus zero only comes from an underflow
    } else {
        char buf[32];
        out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    }
}

// One step per line, the separators varying from subfault to subfault.
void write_back(const Grid& grid, std::string& out) {
    // `n` counts subfaults over the whole grid, so the separator cycles space, tab, comma, space
    // and so on.
    out.clear();
    const GridShape s = grid.shape();
    int n = 0;
    for (std::int32_t iw = 1; iw <= s.nw; ++iw) {
        for (std::int32_t il = 1; il <= s.nl; ++il, ++n) {
            const char* sep = n % 3 == 0 ? " " : n % 3 == 1 ? "\t" : ",";
            auto line = [&](auto value, int first, int count) {
                for (int j = 0; j < count; ++j) {
                    if (j > 0) out += sep;
                    append_value(out, value(first + j));
                }
                out += '\n';
            };
            auto a1 = [&](int v) { return grid.a1(v, il, iw); };
            auto a2 = [&](int v) { return grid.a2(v, il, iw); };
            auto s35 = [&](int k) { return grid.slp35(k, il, iw); };
            auto s125 = [&](int k) { return grid.slp125(k, il, iw); };
            // A block's order is the a1 line, the a2 line, the slp35 lines, two lines that take no
            // values, then the slp125 lines.
            line(a1, 1, 5);
            line(a2, 1, 5);
            // k takes 1, 11, 21, 31 and 41, with 10 values on each line except 9 on the last, so
            // samples 1 to 49 are written.
            for (int k = 1; k <= 41; k += 10)
                line(s35, k, k == 41 ? 9 : 10);
            // Filler for the two steps that take no values. Its contents must not reach the grid,
            // and the read-back comparison checks this.
            out += "1*2*3 not read\n,/\n";
            for (int k = 1; k <= 41; k += 10)
                line(s125, k, k == 41 ? 9 : 10);
        }
    }
}

// The bits of the value that `bytes`, one number item, read as on their
// own; none when they do not read so.
std::optional<std::uint64_t> own_value(std::string_view bytes) {
    // A fresh reader over the item's bytes alone, asked for one destination.
    MemorySource source(bytes);
    FreeFormatReader reader(source);
    double value = 0.0;
    // A failure gives nullopt, which fails the item check in step_ends for every value of that
    // item.
    if (reader.read_step(&value, 1) != ReadFailure::none) return std::nullopt;
    return bits_of(value);
}

}  // namespace

void AccountCheck::item(const ItemExtent& item) noexcept {
    take({item.begin, item.end, item.first, item.count, static_cast<int>(item.kind),
          item.comma_separator});
    // begin may lie past next_byte_, which leaves room for separators between items.
    expect(item.begin >= next_byte_ && item.end > item.begin &&
               item.end <= static_cast<std::int64_t>(text_.size()),
           "items follow one another in the text");
    // Items must fill destinations from 0 upward without gaps. A repetition count can make count
    // larger than 1.
    expect(item.first == filled_ && item.count >= 1, "items fill destinations in order");
    next_byte_ = item.end;
    filled_ += item.count;
    items_.push_back(item);
}

void AccountCheck::step_ends(const StepExtent& step) noexcept {
    take({step.index, step.begin, step.slash, step.rest, step.end});
    // step_begin_ starts at 0, so the first step must begin at byte 0.
    expect(step.index == steps_ && step.begin == step_begin_,
           "a step begins where the one before it ended");
    // An unfilled step is allowed only when its slash comes after the last item read.
    expect(filled_ == step.count || (filled_ < step.count && step.slash >= next_byte_),
           "a step's destinations are filled unless a slash ends it");
    // For example, if the last item ends at 12 and the slash is at 14, then last is 15 and the
    // discarded text must start at 15 or later.
    const std::int64_t last = step.slash >= 0 ? step.slash + 1 : next_byte_;
    expect(step.rest < 0 || (step.rest >= last && step.rest < step.end),
           "the discarded text follows, on the step's line");
    // Not beyond: the input may end without a line end.
    expect(step.end >= std::max(last, step.begin) &&
               step.end <= static_cast<std::int64_t>(text_.size()),
           "a step ends past what it read, within the text");
    // Each item of the step is checked against the step's values. Null items are checked only when
    // the destinations started zeroed.
    for (const ItemExtent& item : items_) {
        std::optional<std::uint64_t> value;
        if (item.kind == ItemKind::number) {
            value = own_value(text_.substr(static_cast<std::size_t>(item.begin),
                                           static_cast<std::size_t>(item.end - item.begin)));
        } else if (zeroed_) {
            value = 0;  // a null leaves the +0.0
        } else {
            continue;
        }
        for (int i = item.first; i < item.first + item.count; ++i) {
            expect(value && bits_of(step.values[i]) == *value,
                   "an item's bytes on their own read as its values");
        }
    }
    // Slots from filled_ to count-1 are the ones a slash left unread.
    for (int i = filled_; zeroed_ && i < step.count; ++i)
        expect(bits_of(step.values[i]) == 0, "a slash leaves the rest of the step");
    ++steps_;
    // The next step starts with no items and nothing filled.
    step_begin_ = next_byte_ = step.end;
    filled_ = 0;
    items_.clear();
}

void AccountCheck::reading_ends(std::int64_t offset) noexcept {
    // end starts at -1, so a second call breaks this rule.
    expect(end < 0, "a reading ends once");
    end = offset;
    // check_account compares this with `end` when the reading succeeds.
    last_step_end = step_begin_;
}

// The mixing depends on order, so a chunked reading must report the same fields in the same order
// to match the digest.
void AccountCheck::take(std::initializer_list<std::int64_t> fields) noexcept {
    for (const std::int64_t f : fields)
        digest = (digest ^ static_cast<std::uint64_t>(f)) * 0x100000001B3ULL;  // FNV-1a's prime
}

void AccountCheck::expect(bool holds, const char* property) noexcept {
    // The comparison is by content. A rule that fails on item after item is stored once per run of
    // failures, not once per item.
    if (!holds && (broken.empty() || broken.back() != property)) broken.emplace_back(property);
}

std::string with_crlf(std::string_view text) {
    std::string out;
    with_crlf(text, out);
    return out;
}

// An LF that already has a CR before it is skipped. For any other, the text up to it is appended
// followed by "\r", and `from` stays on the LF so that it begins the next piece. For example,
// "a\nb" becomes "a\r\nb".
void with_crlf(std::string_view text, std::string& out) {
    out.clear();
    std::size_t from = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string_view::npos;
         lf = text.find('\n', lf + 1)) {
        if (lf > 0 && text[lf - 1] == '\r') continue;
        out.append(text.substr(from, lf - from)).append("\r");
        from = lf;
    }
    out.append(text.substr(from));
}

namespace {

// The line and column of byte `offset` of `text`.
TextPosition position_in(std::string_view text, std::int64_t offset) {
    const std::string_view before = text.substr(0, static_cast<std::size_t>(offset));
    const std::size_t lf = before.rfind('\n');
    const auto line_start = static_cast<std::int64_t>(lf == std::string_view::npos ? 0 : lf + 1);
    return {1 + std::count(before.begin(), before.end(), '\n'), offset - line_start + 1};
}

// Observing changes nothing, and the account is the reader's, whatever the
// chunks: the same in one chunk and in the first size of `chunk_sizes`.
void check_account(std::string_view text, const CheckOptions& options, const Snapshot& whole,
                   Snapshot& other) {
    // zeroed is true because read_snapshot zeroes the grid before reading.
    AccountCheck account(text, true);
    read_snapshot(other, text, options.shape, 0, &account);
    require_same(whole, other, true, "an observed read reads the same");
    require(account.broken.empty(),
            "the account holds:", account.broken.empty() ? "" : account.broken.front().c_str());
    require(account.end >= 0, "a reading tells where it ended");
    if (whole.result.ok()) {
        require(account.end == account.last_step_end, "a reading ends with its last step");
    } else {
        const TextPosition at = position_in(text, account.end);
        require(at.line == whole.result.position.line && at.column == whole.result.position.column,
                "a failed reading ends at the failure's place");
    }
    // With chunk sizes listed, only the first is read under an observer, and it is compared by
    // digest alone.
    if (options.chunk_sizes[0] == 0) return;
    AccountCheck cut(text, true);
    read_snapshot(other, text, options.shape, options.chunk_sizes[0], &cut);
    require(cut.digest == account.digest, "the account is the same in chunks");
}

}  // namespace

// `whole` must be read before any comparison. `other` and `made` are reused for each derived read.
void check_read_properties(std::string_view text, const CheckOptions& options) {
    // Kept from call to call, with the texts made from `text`.
    static Snapshot whole;
    static Snapshot other;
    static std::string made;

    const GridShape shape = options.shape;
    read_snapshot(whole, text, shape, 0);
    check_values(whole);
    for (std::size_t chunk : options.chunk_sizes) {
        if (chunk == 0) break;
        read_snapshot(other, text, shape, chunk);
        require_same(whole, other, true, "chunked reads agree");
    }
    if (options.account) check_account(text, options, whole, other);

    // The size changes only if some LF lacked a CR. Otherwise the CR LF text equals the text
    // itself and its read is skipped.
    with_crlf(text, made);
    if (made.size() != text.size()) {
        read_snapshot(other, made, shape, 0);
        require_same(whole, other, false, "CR LF reads like LF");
        if (options.chunk_sizes[0] != 0) {
            read_snapshot(other, made, shape, options.chunk_sizes[0]);
            require_same(whole, other, false, "CR LF in chunks reads like LF");
        }
    }

    // The remaining checks assume a complete grid.
    if (!whole.result.ok()) return;
    made.assign(text);
    // Makes the junk start on a line of its own after the last block.
    if (made.empty() || made.back() != '\n') made += '\n';
    // Junk made of extra values, a repetition, a stray CR, a slash and a byte above 0x7F.
    made += "9 9 9\n3*\r,/x\x80\n";
    read_snapshot(other, made, shape, 0);
    require_same(whole, other, true, "text after the last block changes nothing");

    // Overwrites `made` with the grid's values, one step per line.
    write_back(whole.grid(), made);
    read_snapshot(other, made, shape, 0);
    require_same(whole, other, true, "a grid written back reads back the same");
}

void check_exact_steps(std::string_view text) {
    // The values each step of a block takes. The loop runs through it twice, covering two blocks.
    static constexpr int counts[] = {5, 5, 10, 10, 10, 10, 9, 0, 0, 10, 10, 10, 10, 9};
    // A NaN the reader cannot produce marks a destination left unchanged.
    constexpr std::uint64_t untouched = 0x7ff8dead0000beefULL;
    // A chunk size of 1 puts every byte in a chunk of its own.
    MemorySource source(text, 1);
    FreeFormatReader reader(source);
    for (int s = 0; s < 2 * steps_per_block; ++s) {
        const int count = counts[s % steps_per_block];
        // A heap buffer of exactly `count` doubles. For the steps with count 0, any write at all
        // falls outside it.
        std::unique_ptr<double[]> dest(new double[static_cast<std::size_t>(count)]);
        for (int i = 0; i < count; ++i)
            std::memcpy(&dest[static_cast<std::size_t>(i)], &untouched, sizeof untouched);
        const ReadFailure f = reader.read_step(dest.get(), count);
        require(known_failure(f), "failure is one of the reader's report kinds");
        for (int i = 0; i < count; ++i) {
            const double v = dest[static_cast<std::size_t>(i)];
            // The marker is itself a NaN, so it is matched by bits before isnan rules out other
            // NaNs.
            require(bits_of(v) == untouched || !std::isnan(v),
                    "a destination gets a number or keeps its value");
        }
        // Stops at the first failure; the reader's state after a failure is not driven further.
        if (f != ReadFailure::none) return;
    }
}

}  // namespace rate::fuzz
