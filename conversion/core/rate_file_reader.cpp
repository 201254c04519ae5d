/*
 * Reads the rate file's free-format list input into a Grid, one subfault after another, each
 * subfault as a fixed block of read steps. A step table gives the array, first index and count of
 * each step, and each step writes straight into the grid's contiguous values for one subfault.
 * read_rate_file fills every subfault and reports the failing subfault and step. count_blocks
 * reads whole blocks into a one-subfault scratch grid to count them and to tell how the input ends
 * after them.
 */
#include <rate/rate_file_reader.hpp>

#include "free_format_reader.hpp"

namespace rate {

namespace {

enum class Destination : unsigned char { a1, a2, slp35, slp125, none };

// One read step: `count` consecutive values of one array for one subfault, starting at index
// `first`.
struct Step {
    Destination destination;
    std::int32_t first;  // first value or sample filled
    int count;
};

// The steps in input order: a1 values 1-5, a2 values 1-5, slp35 samples 1-49 in runs of 10, 10,
// 10, 10 and 9, two steps that fill nothing, then slp125 samples 1-49 in the same runs.
constexpr Step block_steps[steps_per_block] = {
    {Destination::a1, 1, 5},       {Destination::a2, 1, 5},       {Destination::slp35, 1, 10},
    {Destination::slp35, 11, 10},  {Destination::slp35, 21, 10},  {Destination::slp35, 31, 10},
    {Destination::slp35, 41, 9},   {Destination::none, 0, 0},     {Destination::none, 0, 0},
    {Destination::slp125, 1, 10},  {Destination::slp125, 11, 10}, {Destination::slp125, 21, 10},
    {Destination::slp125, 31, 10}, {Destination::slp125, 41, 9},
};

// The array's first index varies fastest, so the step's `count` values follow this address
// contiguously; a step that fills nothing gets a null pointer.
double* first_destination(Grid& grid, const Step& step, std::int32_t il, std::int32_t iw) noexcept {
    switch (step.destination) {
        case Destination::a1:
            return &grid.a1(step.first, il, iw);
        case Destination::a2:
            return &grid.a2(step.first, il, iw);
        case Destination::slp35:
            return &grid.slp35(step.first, il, iw);
        case Destination::slp125:
            return &grid.slp125(step.first, il, iw);
        case Destination::none:
            break;
    }
    return nullptr;
}

// Empty for a step that fills nothing.
std::string_view destination_name(Destination destination) noexcept {
    switch (destination) {
        case Destination::a1:
            return "a1";
        case Destination::a2:
            return "a2";
        case Destination::slp35:
            return "slp35";
        case Destination::slp125:
            return "slp125";
        case Destination::none:
            break;
    }
    return {};
}

}  // namespace

StepLayout step_layout(int step) noexcept {
    // Steps are 1-based; anything outside 1 to steps_per_block gives a default layout.
    if (step < 1 || step > steps_per_block) return {};
    const Step& s = block_steps[step - 1];
    return {destination_name(s.destination), s.first, s.count};
}

namespace {

// The 14 steps of subfault (il, iw): the 1-based step that failed, or 0.
[[gnu::always_inline]] inline int read_block(FreeFormatReader& reader, Grid& grid, std::int32_t il,
                                             std::int32_t iw, ReadFailure& failure) noexcept {
    // Stops at the first step that fails; a failure in the third slp35 step (samples 21-30)
    // returns 5.
    for (int s = 0; s < steps_per_block; ++s) {
        const Step& step = block_steps[s];
        failure = reader.read_step(first_destination(grid, step, il, iw), step.count);
        if (failure != ReadFailure::none) return s + 1;
    }
    return 0;
}

}  // namespace

// Columns il vary fastest, then rows iw, matching the file's order of subfaults.
RateReadResult read_rate_file(ByteSource& source, Grid& grid, ReadObserver* observer) noexcept {
    FreeFormatReader reader(source, observer);
    const GridShape shape = grid.shape();
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        for (std::int32_t il = 1; il <= shape.nl; ++il) {
            ReadFailure f{};
            if (const int step = read_block(reader, grid, il, iw, f); step != 0) {
                // The observer is told where reading stopped: the failure offset, not the current
                // one.
                if (observer != nullptr) observer->reading_ends(reader.failure_offset());
                return {f, reader.system_error(), reader.failure_position(), iw, il, step};
            }
        }
    }
    if (observer != nullptr) observer->reading_ends(reader.offset());
    return {};
}

namespace {

// Whether the block being counted had begun when it failed.
class BlockStart final : public ReadObserver {
public:
    // Any item or step end reported while a block is read marks that block as begun.
    void item(const ItemExtent&) noexcept override { begun = true; }
    void step_ends(const StepExtent&) noexcept override { begun = true; }
    void reading_ends(std::int64_t) noexcept override {}
    bool begun = false;
};

}  // namespace

// Counts blocks read in full; the scratch grid is refilled by each block, so only the count and
// the way reading ended are kept.
BlockCount count_blocks(ByteSource& source) noexcept {
    // One block's arrays, refilled by every block.
    constexpr GridShape one{1, 1};
    double slp35[series_elements(one)] = {};
    double slp125[series_elements(one)] = {};
    double a1[record_elements(one)] = {};
    double a2[record_elements(one)] = {};
    Grid scratch(one, {slp35, slp125, a1, a2});
    BlockStart start;
    FreeFormatReader reader(source, &start);
    BlockCount count;
    // count.whole grows only after a block read in full; a failing block returns before the
    // increment.
    for (;; ++count.whole) {
        start.begun = false;
        ReadFailure f{};
        if (read_block(reader, scratch, 1, 1, f) == 0) continue;
        const bool end_of_input =
            f == ReadFailure::list_in_end_of_file || f == ReadFailure::read_start_end_of_file;
        // Input ending with nothing reported for the block gives none, input ending after part of
        // the block gives part_of_a_block, and any other failure gives unreadable.
        count.rest = !end_of_input ? BlockCount::Rest::unreadable
                     : start.begun ? BlockCount::Rest::part_of_a_block
                                   : BlockCount::Rest::none;
        return count;
    }
}

}  // namespace rate
