#pragma once
// What the reader did, told while it reads: where each read step and each of
// its items lie in the input, as byte offsets from its start. The reader's
// own account, for tools that point into the text (`rate-inspect check`),
// so that none of them needs a grammar of its own.
//
//     " 1.5 3*2, junk\n" read as a step of 4 values:
//         item [1, 4)   "1.5"  destination 0, 1 of them, a number
//         item [5, 8)   "3*2"  destinations 1 to 3, a number; the comma after it
//                              is its separator
//         the step: begins at 0, no slash, discarded text from 10 ("junk"),
//         line end passed at 15
//
//     ",, 2* 7/ 8\n" read as a step of 6 values:
//         item [0, 1)   ","    destination 0, a lone comma
//         item [1, 2)   ","    destination 1, a lone comma
//         item [3, 5)   "2*"   destinations 2 and 3, nulls
//         item [6, 7)   "7"    destination 4, a number
//         the step: a slash at 7, which leaves destination 5 as it was;
//         discarded text from 9 ("8")
//
// Nothing is reported without an observer, and reading without one costs
// what it did before there were any.

#include <cstdint>

namespace rate {

enum class ItemKind : unsigned char {
    number,  // "1.5", "3*2.5": a value for every destination it fills
    null,    // "+,", ".+3/": no digit, ended by a comma or a slash
    nulls,   // "3*", "3*- ": a count and an item with no digit after it
    comma,   // a comma where an item was due: one null
};

struct ItemExtent {
    std::int64_t begin;  // its first byte (a count's, for a repeat form)
    std::int64_t end;    // one past its last: the byte that ended it
    int first;           // the first destination it fills, 0-based within the step
    int count;           // destinations it fills within the step
    ItemKind kind;
    // A comma after it, blanks allowed between, is its separator. For an
    // item whose repetitions the step drops, the comma after it belongs to
    // the last of them, and counts here too.
    bool comma_separator;
    // Repetitions of a repeat form that the step had no destination for:
    // "12*0" in a step with 10 destinations left drops 2.
    std::int64_t dropped = 0;
};

struct StepExtent {
    std::int64_t index;  // of the step within this reading, from 0
    std::int64_t begin;  // its first byte: the start of a line
    std::int64_t slash;  // the slash that ended it, or -1
    // The first byte other than a blank of the text it discarded, after its
    // last item or its slash (for a step of 0 values, its whole line); -1
    // when the line ends first.
    std::int64_t rest;
    std::int64_t end;      // one past its line end, or the input's length
    const double* values;  // its destinations, as the step left them
    int count;             // how many
};

// The reader calls these in the order of the input; they must not throw.
// Items come before the step_ends of their step. A step that fails has no
// step_ends; the items it read before the failing one have come.
class ReadObserver {
public:
    virtual ~ReadObserver() = default;
    virtual void item(const ItemExtent& item) noexcept = 0;
    virtual void step_ends(const StepExtent& step) noexcept = 0;
    // The reading stopped: past the last step's line end when it is
    // complete, else where its failure was found.
    virtual void reading_ends(std::int64_t offset) noexcept = 0;

protected:
    ReadObserver() = default;
    ReadObserver(const ReadObserver&) = default;
    ReadObserver& operator=(const ReadObserver&) = default;
};

}  // namespace rate
