#pragma once
// The subfault grid held in memory: the shape in use and the six arrays.
//
// Every array is declared one larger than in use in each grid and sample
// dimension (44 x 23 for a 43 x 22 grid, 50 samples for 49); the spare
// column, row and sample are never touched and stay zero. Indices start at 1
// and the first index varies fastest, so the values of one read step (a
// record or ten samples of one subfault) are contiguous in memory.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace rate {

inline constexpr std::int32_t samples_per_series = 49;
inline constexpr std::int32_t values_per_record = 5;
// Window n (1 to 47) is built from sample n + 1; samples 1 and 49 feed none.
inline constexpr std::int32_t window_count = samples_per_series - 2;
constexpr std::int32_t sample_of_window(std::int32_t window) noexcept {
    return window + 1;
}

struct GridShape {
    std::int32_t nw;  // rows W in use
    std::int32_t nl;  // columns L in use

    friend bool operator==(const GridShape&, const GridShape&) = default;
};

// The shape of the fixed program: 22 rows by 43 columns.
inline constexpr GridShape fixed_shape{22, 43};

// Extents of the arrays of a grid of `shape`, spare elements included.
constexpr std::size_t series_elements(GridShape shape) noexcept {
    return static_cast<std::size_t>(samples_per_series + 1) *
           (static_cast<std::size_t>(shape.nl) + 1) * (static_cast<std::size_t>(shape.nw) + 1);
}
constexpr std::size_t record_elements(GridShape shape) noexcept {
    return static_cast<std::size_t>(values_per_record) * (static_cast<std::size_t>(shape.nl) + 1) *
           (static_cast<std::size_t>(shape.nw) + 1);
}
constexpr std::size_t table_elements(GridShape shape) noexcept {
    return (static_cast<std::size_t>(shape.nl) + 1) * (static_cast<std::size_t>(shape.nw) + 1);
}

// Whether arrays of `shape` can be addressed at all: both sizes at least 1
// and every extent within memory's reach.
bool valid_shape(GridShape shape) noexcept;

// An array of doubles from calloc, freed with it.
struct FreeArray {
    void operator()(double* p) const noexcept;
};
using OwnedArray = std::unique_ptr<double[], FreeArray>;

// The memory of a grid: series_elements() doubles for each series and
// record_elements() for each record, all zero.
struct GridArrays {
    double* slp35;
    double* slp125;
    double* a1;
    double* a2;
};

class Grid {
public:
    // A grid over arrays that the caller owns and has zeroed, such as the
    // converter's static storage.
    Grid(GridShape shape, GridArrays arrays) noexcept : shape_(shape), arrays_(arrays) {}
    // A grid with zeroed arrays of its own; nothing when the shape is not
    // valid or memory runs out.
    [[nodiscard]] static std::optional<Grid> allocate(GridShape shape) noexcept;

    [[nodiscard]] GridShape shape() const noexcept { return shape_; }

    // slp35(sample, il, iw) and friends, 1-based as in the tables they feed.
    double& slp35(std::int32_t sample, std::int32_t il, std::int32_t iw) noexcept {
        return arrays_.slp35[series_index(sample, il, iw)];
    }
    double& slp125(std::int32_t sample, std::int32_t il, std::int32_t iw) noexcept {
        return arrays_.slp125[series_index(sample, il, iw)];
    }
    double& a1(std::int32_t value, std::int32_t il, std::int32_t iw) noexcept {
        return arrays_.a1[record_index(value, il, iw)];
    }
    double& a2(std::int32_t value, std::int32_t il, std::int32_t iw) noexcept {
        return arrays_.a2[record_index(value, il, iw)];
    }
    [[nodiscard]] double slp35(std::int32_t sample, std::int32_t il,
                               std::int32_t iw) const noexcept {
        return arrays_.slp35[series_index(sample, il, iw)];
    }
    [[nodiscard]] double slp125(std::int32_t sample, std::int32_t il,
                                std::int32_t iw) const noexcept {
        return arrays_.slp125[series_index(sample, il, iw)];
    }
    [[nodiscard]] double a1(std::int32_t value, std::int32_t il, std::int32_t iw) const noexcept {
        return arrays_.a1[record_index(value, il, iw)];
    }
    [[nodiscard]] double a2(std::int32_t value, std::int32_t il, std::int32_t iw) const noexcept {
        return arrays_.a2[record_index(value, il, iw)];
    }

    // Declared extents, spare element included.
    [[nodiscard]] std::size_t series_elements() const noexcept {
        return rate::series_elements(shape_);
    }
    [[nodiscard]] std::size_t record_elements() const noexcept {
        return rate::record_elements(shape_);
    }

private:
    [[nodiscard]] std::size_t series_index(std::int32_t sample, std::int32_t il,
                                           std::int32_t iw) const noexcept {
        return static_cast<std::size_t>(sample - 1) +
               static_cast<std::size_t>(samples_per_series + 1) *
                   (static_cast<std::size_t>(il - 1) +
                    static_cast<std::size_t>(shape_.nl + 1) * static_cast<std::size_t>(iw - 1));
    }
    [[nodiscard]] std::size_t record_index(std::int32_t value, std::int32_t il,
                                           std::int32_t iw) const noexcept {
        return static_cast<std::size_t>(value - 1) +
               static_cast<std::size_t>(values_per_record) *
                   (static_cast<std::size_t>(il - 1) +
                    static_cast<std::size_t>(shape_.nl + 1) * static_cast<std::size_t>(iw - 1));
    }
    GridShape shape_;
    GridArrays arrays_;
    OwnedArray owned_[4];  // the arrays, when they came from allocate()
};

// The memory of the two tables of one window: table_elements() doubles each.
struct TableArrays {
    double* slip;
    double* rake;
};

// The two tables of one window, indexed (il, iw) with the same spare column
// and row as the grid. Rewritten in full for every window.
class WindowTables {
public:
    // Tables over arrays that the caller owns.
    WindowTables(GridShape shape, TableArrays arrays) noexcept : shape_(shape), arrays_(arrays) {}
    // Tables with arrays of their own; nothing when the shape is not valid or
    // memory runs out.
    [[nodiscard]] static std::optional<WindowTables> allocate(GridShape shape) noexcept;

    [[nodiscard]] GridShape shape() const noexcept { return shape_; }
    double& slip(std::int32_t il, std::int32_t iw) noexcept { return arrays_.slip[index(il, iw)]; }
    double& rake(std::int32_t il, std::int32_t iw) noexcept { return arrays_.rake[index(il, iw)]; }
    [[nodiscard]] double slip(std::int32_t il, std::int32_t iw) const noexcept {
        return arrays_.slip[index(il, iw)];
    }
    [[nodiscard]] double rake(std::int32_t il, std::int32_t iw) const noexcept {
        return arrays_.rake[index(il, iw)];
    }
    // Row iw, columns 1 to nl one after another.
    [[nodiscard]] const double* slip_row(std::int32_t iw) const noexcept {
        return &arrays_.slip[index(1, iw)];
    }
    [[nodiscard]] const double* rake_row(std::int32_t iw) const noexcept {
        return &arrays_.rake[index(1, iw)];
    }

private:
    [[nodiscard]] std::size_t index(std::int32_t il, std::int32_t iw) const noexcept {
        return static_cast<std::size_t>(il - 1) +
               static_cast<std::size_t>(shape_.nl + 1) * static_cast<std::size_t>(iw - 1);
    }
    GridShape shape_;
    TableArrays arrays_;
    OwnedArray owned_[2];
};

}  // namespace rate
