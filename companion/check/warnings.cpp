/*
 * Finds and prints warnings for a rate file the converter accepts. read_watching reads the text
 * with a StepWatcher attached, which fills a ReadingRecord with per-step findings, where each
 * subfault block begins and where reading stops. find_warnings gives that record, the same text
 * and the filled grid to a Finder, which words the findings and adds a byte-order-mark warning,
 * unread trailing text and checks on the grid's values. Finder places each value by re-reading its
 * block with a TargetWatcher. At most shown_per_kind of each kind are kept and the rest counted,
 * and render_warnings prints them in compiler form.
 */
#include "check/warnings.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <rate/byte_source.hpp>
#include <rate/fields.hpp>
#include <rate/read_observer.hpp>
#include <rate/slip_rake.hpp>
#include <utility>

#include "check/diagnostic.hpp"
#include "model/quantities.hpp"
#include "model/text_format.hpp"
#include "read/rate_file_model.hpp"

namespace rate::inspect {

namespace {

// Of a kind that may come once per read step, the first few are shown and
// the rest counted.
constexpr int shown_per_kind = 5;
// Per-kind arrays are indexed by a kind's value, so they need non_finite_slip to be the highest
// WarningKind.
constexpr std::size_t kinds = static_cast<std::size_t>(WarningKind::non_finite_slip) + 1;
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// Unlike is_blank in the diagnostics, a line end also bounds a word here, so a word never spans
// lines.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Up to 24 bytes of `text` from `begin`, stopping at the line end or at
// `end`, control bytes as '?', for quoting in a message.
std::string quoted(std::string_view text, std::int64_t begin, std::int64_t end = -1) {
    constexpr std::size_t most = 24;
    std::string out;
    auto i = static_cast<std::size_t>(begin);
    const std::size_t stop = end < 0 ? text.size() : static_cast<std::size_t>(end);
    // The loop stops at LF, or at a CR directly followed by LF within the range; a lone CR is
    // quoted as '?'.
    for (; i < stop && text[i] != '\n' && !(text[i] == '\r' && i + 1 < stop && text[i + 1] == '\n');
         ++i) {
        // The test comes before adding a byte, so "..." is appended only when a 25th byte remains;
        // an item of exactly 24 bytes is quoted whole.
        if (out.size() == most) return out + "...";
        const auto c = static_cast<unsigned char>(text[i]);
        // Tabs also become '?' here, unlike in show_line.
        out += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    }
    return out;
}

std::string number_text(double v) {
    // Eight significant digits: 0.1 prints as "0.1" and 1234567890 as "1.2345679e+09".
    return format("%.8g", v);
}

// "1 window", "3 windows"
std::string counted(std::int64_t n, const char* noun) {
    return format("%lld %s%s", static_cast<long long>(n), noun, n == 1 ? "" : "s");
}

Warning byte_order_mark_warning() {
    return {WarningKind::byte_order_mark,
            0,
            "the file begins with a UTF-8 byte-order mark (bytes EF BB BF), which the converter "
            "reads as text, not as a blank",
            {},
            {}};
}

struct Place {
    std::int32_t iw;
    std::int32_t il;
};
Place place_of(std::int64_t block, GridShape shape) {
    // Blocks are counted from 0, row by row: with nl 43, block 45 is row W 2, column L 3.
    return {static_cast<std::int32_t>(block / shape.nl + 1),
            static_cast<std::int32_t>(block % shape.nl + 1)};
}

// The read step of a block that holds sample k of `component`.
int step_of_sample(std::string_view component, std::int32_t k) {
    for (int s = 1; s <= steps_per_block; ++s) {
        const StepLayout l = step_layout(s);
        if (l.destination == component && k >= l.first && k < l.first + l.count) return s;
    }
    // Reached when no step's range covers sample k of that component.
    return 0;
}

// Whether the comma at `comma` stands in a word like "1,5" or "-0,25E-01":
// digits, the comma and digits, between blanks or line ends. A list such as
// "1,2,3" or "0.5,1.5" is no such word.
bool decimal_comma_word(std::string_view text, std::int64_t comma) {
    auto c = static_cast<std::size_t>(comma);
    std::size_t left = c;
    // The word's bounds are the nearest space or line end on each side of the comma.
    while (left > 0 && !is_space(text[left - 1]))
        --left;
    std::size_t right = c + 1;
    while (right < text.size() && !is_space(text[right]))
        ++right;
    std::size_t i = left;
    // An optional sign, then at least one digit must come before the comma.
    if (i < c && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == c) return false;
    for (; i < c; ++i) {
        if (!is_digit(text[i])) return false;
    }
    i = c + 1;
    const std::size_t digits = i;
    while (i < right && is_digit(text[i]))
        ++i;
    // At least one digit must follow the comma.
    if (i == digits) return false;
    // An exponent marker E, e, D or d may follow, with an optional sign and at least one digit.
    if (i < right && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        ++i;
        if (i < right && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t exponent = i;
        while (i < right && is_digit(text[i]))
            ++i;
        if (i == exponent) return false;
    }
    // The word must end here, so "1,2,3" fails at its second comma and "0.5,1.5" fails at the
    // point.
    return i == right;
}

// The shapes of a grid of `subfaults`, those nearest the shape of `current`
// first: "22 x 45, 30 x 33, 18 x 55".
std::string grid_shapes(std::int64_t subfaults, GridShape current) {
    std::vector<std::pair<std::int64_t, std::int64_t>> shapes;
    // Divisors from 2 up to half the count give every shape but 1 x n and n x 1; for 12 they are 2
    // x 6, 3 x 4, 4 x 3 and 6 x 2.
    for (std::int64_t r = 2; r * 2 <= subfaults; ++r) {
        if (subfaults % r == 0) shapes.emplace_back(r, subfaults / r);
    }
    // A prime count, or one below 4, has no other shape.
    if (shapes.empty()) {
        return format("only 1 x %lld or %lld x 1", static_cast<long long>(subfaults),
                      static_cast<long long>(subfaults));
    }
    // Shapes are ranked by distance between log aspect ratios. For a current 3 x 4 grid the shapes
    // of 12 come out 3 x 4, 4 x 3, 2 x 6, 6 x 2 (distances 0, 0.58, 0.81, 1.39). Ties keep
    // ascending rows.
    const double aspect = std::log(static_cast<double>(current.nw) / current.nl);
    auto distance = [aspect](const std::pair<std::int64_t, std::int64_t>& s) {
        return std::abs(std::log(static_cast<double>(s.first) / static_cast<double>(s.second)) -
                        aspect);
    };
    std::stable_sort(shapes.begin(), shapes.end(),
                     [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
    // At most six shapes are named; the rest are only counted.
    constexpr std::size_t most = 6;
    std::string out;
    for (std::size_t i = 0; i < std::min(most, shapes.size()); ++i) {
        append(out, "%s%lld x %lld", i == 0 ? "" : ", ", static_cast<long long>(shapes[i].first),
               static_cast<long long>(shapes[i].second));
    }
    if (shapes.size() > most) append(out, " and %zu more", shapes.size() - most);
    return out;
}

// What a count of whole subfault blocks says about the grid the file was
// made for; nothing when the rest does not read as a block.
std::optional<std::string> blocks_held(std::int64_t whole, BlockCount::Rest rest,
                                       GridShape current) {
    switch (rest) {
        // Only when the rest is nothing but whole blocks is a grid shape suggested.
        case BlockCount::Rest::none:
            return format(
                "the file holds %lld whole subfault blocks, as a grid of %s would (--grid "
                "ROWSxCOLUMNS)",
                static_cast<long long>(whole), grid_shapes(whole, current).c_str());
        case BlockCount::Rest::part_of_a_block:
            return format("the file holds %lld whole subfault blocks and part of another",
                          static_cast<long long>(whole));
        // An unreadable rest yields nothing, and the caller writes its own note.
        case BlockCount::Rest::unreadable:
            break;
    }
    return std::nullopt;
}

// A value that a warning points at: destination `index` of read step
// `step_index` of the reading.
struct Target {
    // Read steps are counted from 0 across the whole reading.
    std::int64_t step_index;
    // The destination's 0-based place within that step.
    int index;
    std::int64_t offset = -1;  // the first byte of the item that filled it
};

// Watches the library read the text, step by step: the findings of each
// step, where each subfault's block begins, and where the reading ends.
class StepWatcher final : public ReadObserver {
public:
    StepWatcher(std::string_view text, ReadingRecord& record, GridShape shape)
        : text_(text), record_(record) {
        int widest = 0;
        for (int s = 1; s <= steps_per_block; ++s)
            widest = std::max(widest, step_layout(s).count);
        // No allocation while the reader runs: an item fills a destination at least.
        items_.reserve(static_cast<std::size_t>(widest));
        // note keeps at most shown_per_kind findings of each kind, so this reserve is never
        // outgrown.
        record_.findings.reserve(kinds * static_cast<std::size_t>(shown_per_kind));
        // One block begin per subfault of the grid.
        record_.block_begins.reserve(static_cast<std::size_t>(shape.nw) *
                                     static_cast<std::size_t>(shape.nl));
    }

    void item(const ItemExtent& item) noexcept override { items_.push_back(item); }

    void step_ends(const StepExtent& step) noexcept override {
        // A step index that is a multiple of steps_per_block is a block's first step, so its begin
        // is where that subfault's block starts; locate re-reads from there.
        if (step.index % steps_per_block == 0) record_.block_begins.push_back(step.begin);
        // A step that filled nothing has no values to quote; items_ is cleared either way for the
        // next step.
        if (step.count > 0) examine(step);
        items_.clear();
    }

    // The offset where reading stopped; unread_text looks at what follows it.
    void reading_ends(std::int64_t offset) noexcept override { record_.end = offset; }

private:
    // The first few of each kind, and a count of the others, so that a file
    // with a warning on every line costs no more than one without.
    void note(const Finding& f) noexcept {
        // Findings past the cap are only counted in record_.more, which Finder turns into a "more
        // like this" note.
        const auto k = static_cast<std::size_t>(f.kind);
        if (shown_[k] == shown_per_kind) {
            ++record_.more[k];
            return;
        }
        ++shown_[k];
        record_.findings.push_back(f);
    }

    void examine(const StepExtent& step) noexcept {
        auto number = [](const ItemExtent& item) { return item.kind == ItemKind::number; };
        // Each pair of neighbouring items is checked. a_value is a's last value and b_value is b's
        // first, since one item may fill several destinations.
        for (std::size_t i = 1; i < items_.size(); ++i) {
            const ItemExtent& a = items_[i - 1];
            const ItemExtent& b = items_[i];
            const double a_value = step.values[a.first + a.count - 1];
            const double b_value = step.values[b.first];
            // Only a number can end without a separator: a comma is one.
            if (number(a) && b.begin == a.end) {
                note({WarningKind::touching_numbers, step.index, a, b, -1, a_value, b_value});
            } else if (number(a) && number(b) && a.comma_separator && b.begin == a.end + 1 &&
                       decimal_comma_word(text_, a.end)) {
                note({WarningKind::decimal_comma, step.index, a, b, -1, a_value, b_value});
            }
        }
        // Only the step's last item can have more repetitions than room.
        if (!items_.empty() && items_.back().dropped > 0) {
            const ItemExtent& last = items_.back();
            const double value = step.values[step.count - 1];
            note({WarningKind::dropped_repetitions, step.index, last, last, -1, value, value});
        }
        // What follows a slash was set aside on purpose.
        if (step.rest < 0 || step.slash >= 0 || items_.empty()) return;
        const ItemExtent& last = items_.back();
        const double value = step.values[step.count - 1];
        // A last number that ends at a comma with the discarded text right after it, inside a
        // decimal word, is reported as a decimal comma rather than as discarded text.
        const bool decimal_comma = number(last) && last.comma_separator &&
                                   step.rest == last.end + 1 && decimal_comma_word(text_, last.end);
        note({decimal_comma ? WarningKind::decimal_comma : WarningKind::discarded_text, step.index,
              last, last, step.rest, value, value});
    }

    std::string_view text_;
    ReadingRecord& record_;
    std::vector<ItemExtent> items_;  // of the current step
    std::array<int, kinds> shown_{};
};

// Finds the item that filled one destination of one step of a block, read
// again on its own from where the block began.
class TargetWatcher final : public ReadObserver {
public:
    TargetWatcher(int step, int index) : step_(step), index_(index) {}
    void item(const ItemExtent& item) noexcept override {
        // Offsets count from the start of the re-read text, which is the block's start; locate
        // adds that begin back.
        if (step_now_ == step_ && index_ >= item.first && index_ < item.first + item.count)
            offset = item.begin;
    }
    void step_ends(const StepExtent& step) noexcept override {
        // If no item covered the index by the end of the target step, the step's own begin is
        // taken.
        if (step_now_ == step_ && offset < 0) offset = step.begin;
        ++step_now_;
    }
    void reading_ends(std::int64_t /*offset*/) noexcept override {}

    std::int64_t offset = -1;

private:
    int step_;  // 0-based within the block
    int index_;
    int step_now_ = 0;
};

class Finder {
public:
    Finder(std::string_view text, const Grid& grid, const ReadingRecord& record,
           bool about_the_tables)
        : text_(text),
          grid_(grid),
          shape_(grid.shape()),
          record_(record),
          about_the_tables_(about_the_tables) {}

    std::vector<Warning> run() {
        // The mark is added first, then the recorded findings in reading order, so the cap in add
        // keeps the earliest ones.
        if (has_byte_order_mark(text_)) add(byte_order_mark_warning());
        for (const Finding& f : record_.findings)
            add(describe(f));
        // Counts StepWatcher already dropped join those that add drops here.
        for (std::size_t kind = 0; kind < kinds; ++kind)
            more_[kind] += record_.more[kind];
        unread_text();
        std::vector<std::optional<Pointed>> pointed;
        // For the tables, the grid is checked for folded rakes, zero-s35 rakes and values the
        // 10-character field cannot hold; otherwise only for slips that are not finite.
        if (about_the_tables_) {
            pointed = {folded_rake(), rake_of_zero_s35(), unwritable_value()};
        } else {
            pointed = {non_finite_slip()};
        }
        for (std::optional<Pointed>& p : pointed) {
            if (!p) continue;
            p->warning.offset = locate(p->target);
            add(std::move(p->warning));
        }
        // Walking backwards gives each kind's count to the last warning of that kind added, then
        // zeroes it so no earlier one repeats it.
        for (auto w = found_.rbegin(); w != found_.rend(); ++w) {
            std::int64_t& more = more_[static_cast<std::size_t>(w->kind)];
            if (more == 0) continue;
            w->notes.push_back(
                format("%lld more like this are not shown", static_cast<long long>(more)));
            more = 0;
        }
        // Cast to unsigned, an offset of -1 becomes the largest value; stable_sort keeps the order
        // of warnings at the same offset.
        std::stable_sort(found_.begin(), found_.end(), [](const Warning& a, const Warning& b) {
            // Warnings without a place come last.
            return static_cast<std::uint64_t>(a.offset) < static_cast<std::uint64_t>(b.offset);
        });
        return std::move(found_);
    }

private:
    // A warning about a value, and the value's place among the read steps.
    struct Pointed {
        Warning warning;
        Target target;
    };

    void add(Warning w) {
        const auto kind = static_cast<std::size_t>(w.kind);
        if (shown_[kind] == shown_per_kind) {
            ++more_[kind];
            return;
        }
        ++shown_[kind];
        found_.push_back(std::move(w));
    }

    [[nodiscard]] std::string context(std::int64_t step_index) const {
        // Blocks take steps_per_block steps each: step index 2 * steps_per_block + 4 is block 2,
        // read step 5.
        const Place p = place_of(step_index / steps_per_block, shape_);
        return reading_context(p.iw, p.il, static_cast<int>(step_index % steps_per_block) + 1,
                               shape_);
    }

    // Where the item that filled a target was: its block read again alone.
    [[nodiscard]] std::int64_t locate(const Target& target) const {
        const auto block = static_cast<std::size_t>(target.step_index / steps_per_block);
        // No begin was recorded for a block the first read never reached.
        if (block >= record_.block_begins.size()) return -1;
        const std::int64_t begin = record_.block_begins[block];
        // A 1 x 1 grid takes a single block, so the re-read covers just that subfault; its result
        // is ignored because only the watcher's offset is wanted.
        std::optional<Grid> one = Grid::allocate({1, 1});
        if (!one) return -1;
        TargetWatcher watcher(static_cast<int>(target.step_index % steps_per_block), target.index);
        MemorySource source(text_.substr(static_cast<std::size_t>(begin)));
        (void)read_rate_file(source, *one, &watcher);
        return watcher.offset < 0 ? -1 : begin + watcher.offset;
    }

    [[nodiscard]] Warning describe(const Finding& f) const {
        const ItemExtent& a = f.a;
        const ItemExtent& b = f.b;
        switch (f.kind) {
            case WarningKind::touching_numbers:
                // The warning is placed at b.begin, where the second number starts.
                return {f.kind,
                        b.begin,
                        format("two numbers touch: '%s' and '%s' are read as two values, %s and %s",
                               quoted(text_, a.begin, a.end).c_str(),
                               quoted(text_, b.begin, b.end).c_str(),
                               number_text(f.a_value).c_str(), number_text(f.b_value).c_str()),
                        context(f.step_index),
                        {}};
            case WarningKind::decimal_comma:
                // A rest offset means the comma ended the step, so the text after it was discarded
                // and not read as a value.
                if (f.rest >= 0) {
                    return {f.kind,
                            a.end,
                            format("'%s' is read as %s, the step's last value, and '%s' after "
                                   "the comma is discarded",
                                   quoted(text_, a.begin).c_str(), number_text(f.a_value).c_str(),
                                   quoted(text_, f.rest).c_str()),
                            context(f.step_index),
                            {"a decimal point is written '.'"}};
                }
                // Placed at a.end, the comma itself.
                return {f.kind,
                        a.end,
                        format("'%s' is read as two values, %s and %s: a comma separates values",
                               quoted(text_, a.begin, b.end).c_str(),
                               number_text(f.a_value).c_str(), number_text(f.b_value).c_str()),
                        context(f.step_index),
                        {"a decimal point is written '.'"}};
            case WarningKind::dropped_repetitions:
                // a.count values fit and a.dropped did not: count 4 with dropped 6 gives "stands
                // for 10 values, but the step has 4 left: 6 are dropped".
                return {f.kind,
                        a.begin,
                        format("'%s' stands for %lld values, but the step has %d left: %lld are "
                               "dropped",
                               quoted(text_, a.begin, a.end).c_str(),
                               static_cast<long long>(a.count + a.dropped), a.count,
                               static_cast<long long>(a.dropped)),
                        context(f.step_index),
                        {"the next read step begins on the next line, not with them"}};
            default:
                // Every other finding is discarded text, placed where the rest begins.
                return {WarningKind::discarded_text,
                        f.rest,
                        format("the step's last value is %s; '%s' after it is discarded",
                               number_text(f.a_value).c_str(), quoted(text_, f.rest).c_str()),
                        context(f.step_index),
                        {}};
        }
    }

    void unread_text() {
        const std::int64_t end = record_.end;
        // A negative end means no reading end was recorded, so nothing is said.
        if (end < 0) return;
        const std::string_view rest = text_.substr(static_cast<std::size_t>(end));
        const auto text_at = std::find_if_not(rest.begin(), rest.end(), is_space);
        if (text_at == rest.end()) return;
        // The count is the LFs plus one for a final line without LF: "\n1 2\n3" counts 3,
        // including the tail of the line where reading stopped.
        const auto lines =
            std::count(rest.begin(), rest.end(), '\n') + (rest.ends_with('\n') ? 0 : 1);
        Warning w{
            WarningKind::unread_text,
            end + (text_at - rest.begin()),
            format("%s after the last subfault (row W %d, column L %d) %s never read",
                   counted(lines, "line").c_str(), shape_.nw, shape_.nl, lines == 1 ? "is" : "are"),
            {},
            {}};
        MemorySource source(rest);
        // Counts the whole blocks after the end; adding the grid's nw x nl blocks gives what the
        // whole file holds.
        const BlockCount more = count_blocks(source);
        const std::int64_t whole = static_cast<std::int64_t>(shape_.nw) * shape_.nl + more.whole;
        if (std::optional<std::string> held = blocks_held(whole, more.rest, shape_)) {
            w.notes.push_back(std::move(*held));
        } else {
            w.notes.push_back(more.whole == 0
                                  ? std::string("it does not read as another subfault block")
                                  : format("after %s more, it does not read as a subfault block",
                                           counted(more.whole, "whole subfault block").c_str()));
        }
        add(std::move(w));
    }

    struct ValuePlace {
        std::int32_t window;
        std::int32_t iw;
        std::int32_t il;
    };

    // Sample k of `component` of the subfault, read in the window's step.
    [[nodiscard]] Pointed pointed_at(Warning w, const char* component, const ValuePlace& at) const {
        // The window's sample is window + 1. Its index within the step holding it is k minus that
        // step's first sample.
        const std::int32_t k = at.window + 1;
        const int step = step_of_sample(component, k);
        // The block is 0-based, row by row, and step_index counts from 0 over all blocks, as in
        // context.
        const std::int64_t block = static_cast<std::int64_t>(at.iw - 1) * shape_.nl + at.il - 1;
        const std::int64_t step_index = block * steps_per_block + step - 1;
        w.context = context(step_index);
        return {std::move(w), {step_index, k - step_layout(step).first, -1}};
    }

    // Where a window's value of a subfault is of a kind: how many windows,
    // of how many subfaults, and the first in window, row, column order.
    struct Occurrences {
        std::int64_t windows = 0;
        std::int64_t subfaults = 0;
        std::optional<ValuePlace> first;

        [[nodiscard]] std::string counted_text() const {
            return counted(windows, "window") + " of " + counted(subfaults, "subfault");
        }
    };

    template <class IsOne>
    Occurrences occurrences(IsOne is_one) const {
        Occurrences found;
        // One flag per subfault, so a subfault hit in several windows is counted once.
        std::vector<bool> subfaults(static_cast<std::size_t>(shape_.nw) * shape_.nl);
        for (std::int32_t window = 1; window <= window_count; ++window) {
            for (std::int32_t iw = 1; iw <= shape_.nw; ++iw) {
                for (std::int32_t il = 1; il <= shape_.nl; ++il) {
                    // is_one takes its arguments as window, il, iw.
                    if (!is_one(window, il, iw)) continue;
                    ++found.windows;
                    subfaults[static_cast<std::size_t>(iw - 1) * shape_.nl + il - 1] = true;
                    // The first hit in window, row, column order is the one the message names.
                    if (!found.first) found.first = ValuePlace{window, iw, il};
                }
            }
        }
        found.subfaults = std::count(subfaults.begin(), subfaults.end(), true);
        return found;
    }

    std::optional<Pointed> folded_rake() const {
        const Occurrences found =
            occurrences([&](std::int32_t window, std::int32_t il, std::int32_t iw) {
                // s35 below zero at the window's sample.
                return grid_.slp35(window + 1, il, iw) < 0.0;
            });
        if (!found.first) return std::nullopt;
        const ValuePlace& f = *found.first;
        const double s35 = grid_.slp35(f.window + 1, f.il, f.iw);
        const double s125 = grid_.slp125(f.window + 1, f.il, f.iw);
        Warning w{
            WarningKind::folded_rake,
            -1,
            format("s35 is %s in window %d at W%d L%d: the tables' rake, %.5f, is folded by "
                   "180 degrees from the direction of the slip, %.5f",
                   number_text(s35).c_str(), f.window, f.iw, f.il, table_rake(f.window, f.il, f.iw),
                   direction_of(rate_file_rake1_deg, s35 / 2.0, s125 / 2.0)),
            {},
            {"s35 < 0 in " + found.counted_text() + "; this is the first"}};
        return pointed_at(std::move(w), "slp35", f);
    }

    std::optional<Pointed> rake_of_zero_s35() const {
        const Occurrences found =
            occurrences([&](std::int32_t window, std::int32_t il, std::int32_t iw) {
                // An exact zero s35 with a nonzero s125.
                return grid_.slp35(window + 1, il, iw) == 0.0 &&
                       grid_.slp125(window + 1, il, iw) != 0.0;
            });
        if (!found.first) return std::nullopt;
        const ValuePlace& f = *found.first;
        const double s125 = grid_.slp125(f.window + 1, f.il, f.iw);
        Warning w{
            WarningKind::rake_of_zero_s35,
            -1,
            format("s35 is 0 and s125 is %s in window %d at W%d L%d: the tables' rake, %.5f, is "
                   "not the direction of the slip, %.5f",
                   number_text(s125).c_str(), f.window, f.iw, f.il,
                   table_rake(f.window, f.il, f.iw),
                   direction_of(rate_file_rake1_deg, 0.0, s125 / 2.0)),
            {},
            {"s35 = 0 with s125 != 0 in " + found.counted_text() + "; this is the first"}};
        return pointed_at(std::move(w), "slp35", f);
    }

    // A slip that is not finite: a sample that is not, or one so large that
    // its square overflows (1e308). Moments and exports built on it are not
    // finite either.
    std::optional<Pointed> non_finite_slip() const {
        const Occurrences found =
            occurrences([&](std::int32_t window, std::int32_t il, std::int32_t iw) {
                const std::int32_t k = sample_of_window(window);
                // The slip the tables would compute, from both components at the window's sample.
                return !std::isfinite(slip_of(grid_.slp35(k, il, iw), grid_.slp125(k, il, iw)));
            });
        if (!found.first) return std::nullopt;
        const ValuePlace& f = *found.first;
        const std::int32_t k = sample_of_window(f.window);
        const double s35 = grid_.slp35(k, f.il, f.iw);
        const double s125 = grid_.slp125(k, f.il, f.iw);
        Warning w{WarningKind::non_finite_slip,
                  -1,
                  format("the slip of window %d at W%d L%d is not finite (s35 %s, s125 %s): "
                         "slips, moments and rakes built on it are not numbers",
                         f.window, f.iw, f.il, number_text(s35).c_str(), number_text(s125).c_str()),
                  {},
                  {"a slip that is not finite in " + found.counted_text() + "; this is the first"}};
        // Points at the component larger in magnitude, which is the infinite one when either is.
        return pointed_at(std::move(w), std::abs(s125) > std::abs(s35) ? "slp125" : "slp35", f);
    }

    std::optional<Pointed> unwritable_value() const {
        auto unwritable = [](double v) {
            // Well inside the field's reach a value fits without asking the
            // field: only values near its edges, or not finite, are written.
            if (v > -999.0 && v < 9999.0) return false;
            char field[f10_5_width];
            write_f10_5(field, v);
            // The code takes a '*' in the field's first character as a value the field could not
            // hold. NaN fails both range tests above and is caught by isfinite.
            return !std::isfinite(v) || field[0] == '*';
        };
        const Occurrences found =
            occurrences([&](std::int32_t window, std::int32_t il, std::int32_t iw) {
                return unwritable(table_slip(window, il, iw)) ||
                       unwritable(table_rake(window, il, iw));
            });
        if (!found.first) return std::nullopt;
        const ValuePlace& f = *found.first;
        // The slip is checked first; the rake is named only when the slip is writable.
        const bool slip_bad = unwritable(table_slip(f.window, f.il, f.iw));
        const double value =
            slip_bad ? table_slip(f.window, f.il, f.iw) : table_rake(f.window, f.il, f.iw);
        // One byte longer than the field and zeroed, so the written field can be printed with %s.
        char field[f10_5_width + 1] = {};
        write_f10_5(field, value);
        const char* what = slip_bad ? "slip" : "rake";
        Warning w{WarningKind::unwritable_value,
                  -1,
                  std::isfinite(value)
                      ? format("the %s of window %d at W%d L%d, %.5f, does not fit the tables' "
                               "field of 10 characters: they write '%s'",
                               what, f.window, f.iw, f.il, value, field)
                      : format("the %s of window %d at W%d L%d is not finite: the tables write "
                               "'%s'",
                               what, f.window, f.iw, f.il, field),
                  {},
                  {"a slip or rake that does not fit or is not finite in " + found.counted_text() +
                   "; this is the first"}};
        // The component that made it: the larger, which is the infinite one
        // if either is.
        const double s35 = grid_.slp35(f.window + 1, f.il, f.iw);
        const double s125 = grid_.slp125(f.window + 1, f.il, f.iw);
        return pointed_at(std::move(w), std::abs(s125) > std::abs(s35) ? "slp125" : "slp35", f);
    }

    std::string_view text_;
    const Grid& grid_;
    GridShape shape_;
    // The tables' values, as the converter computes them from the grid.
    [[nodiscard]] double table_slip(std::int32_t window, std::int32_t il,
                                    std::int32_t iw) const noexcept {
        const std::int32_t k = sample_of_window(window);
        return slip_of(grid_.slp35(k, il, iw), grid_.slp125(k, il, iw));
    }
    [[nodiscard]] double table_rake(std::int32_t window, std::int32_t il,
                                    std::int32_t iw) const noexcept {
        const std::int32_t k = sample_of_window(window);
        return rake_of(grid_.slp35(k, il, iw), grid_.slp125(k, il, iw), pi_);
    }

    const ReadingRecord& record_;
    bool about_the_tables_;
    // Computed once here and passed to rake_of for every table rake.
    double pi_ = compute_pi();
    std::vector<Warning> found_;
    // These mirror StepWatcher's per-kind cap, for warnings added here.
    std::array<int, kinds> shown_{};
    std::array<std::int64_t, kinds> more_{};
};

}  // namespace

bool has_byte_order_mark(std::string_view text) noexcept {
    return text.starts_with(byte_order_mark);
}

// Only the byte-order mark can be judged before reading, so it is the only check here.
std::vector<Warning> warnings_before_reading(std::string_view text) {
    std::vector<Warning> found;
    if (has_byte_order_mark(text)) found.push_back(byte_order_mark_warning());
    return found;
}

// The record fills while the library reads, so find_warnings can take it only after this returns.
WatchedRead read_watching(std::string_view text, Grid& grid) {
    WatchedRead read;
    StepWatcher watcher(text, read.record, grid.shape());
    MemorySource source(text);
    read.result = read_rate_file(source, grid, &watcher);
    return read;
}

std::vector<Warning> find_warnings(std::string_view text, const Grid& grid,
                                   const ReadingRecord& record, bool about_the_tables) {
    // record must come from read_watching on this same text, since its offsets index into text.
    return Finder(text, grid, record, about_the_tables).run();
}

std::string render_warnings(std::string_view path, std::string_view text,
                            const std::vector<Warning>& warnings) {
    // Finding every line of a large file costs: only when there is a warning.
    if (warnings.empty()) return {};
    const TextLines lines(text);
    std::string out;
    for (const Warning& w : warnings) {
        std::optional<TextPosition> at;
        // A negative offset means no place: the warning prints with the path alone and no excerpt.
        if (w.offset >= 0) at = lines.position(w.offset);
        if (!at) {
            append(out, "%.*s: warning: %s\n", static_cast<int>(path.size()), path.data(),
                   w.message.c_str());
        } else {
            append(out, "%.*s:%lld:%lld: warning: %s\n", static_cast<int>(path.size()), path.data(),
                   static_cast<long long>(at->line), static_cast<long long>(at->column),
                   w.message.c_str());
        }
        if (!w.context.empty()) append(out, "  %s\n", w.context.c_str());
        // The excerpt is cut around the column by excerpt_of, then drawn with its caret.
        if (at)
            out += show_line(excerpt_of(lines.line(at->line), at->column), at->line, at->column);
        for (const std::string& note : w.notes)
            append(out, "  note: %s\n", note.c_str());
    }
    return out;
}

std::vector<std::string> failure_hints(std::string_view text, const RateReadResult& read,
                                       GridShape shape) {
    std::vector<std::string> hints;
    if (has_byte_order_mark(text) && read.position.line == 1 && read.position.column == 1) {
        hints.emplace_back(
            "the byte-order mark is what cannot be read: save the file without it (as plain "
            "ASCII, or UTF-8 without a BOM)");
    }
    if (read.failure == ReadFailure::list_in_end_of_file ||
        read.failure == ReadFailure::read_start_end_of_file) {
        MemorySource source(text);
        const BlockCount count = count_blocks(source);
        // The failing block's 0-based index is also how many whole blocks come before it: row W 2,
        // column L 3 with nl 43 gives 45.
        const std::int64_t failed_block =
            static_cast<std::int64_t>(read.iw - 1) * shape.nl + read.il - 1;
        // Only when the text read again is the one that failed.
        if (count.whole > 0 && count.whole == failed_block) {
            // Whole blocks with no rest suggest grid shapes; part of a block is simply stated.
            if (std::optional<std::string> held = blocks_held(count.whole, count.rest, shape)) {
                hints.push_back(std::move(*held));
            }
        }
    }
    return hints;
}

}  // namespace rate::inspect
