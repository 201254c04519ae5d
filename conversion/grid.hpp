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

namespace rate {

inline constexpr std::int32_t samples_per_series = 49;
inline constexpr std::int32_t values_per_record = 5;
// Window n (1 to 47) is built from sample n + 1; samples 1 and 49 feed none.
inline constexpr std::int32_t window_count = samples_per_series - 2;

struct GridShape {
    std::int32_t nw;  // rows W in use
    std::int32_t nl;  // columns L in use
};

// The shape of the fixed program: 22 rows by 43 columns.
inline constexpr GridShape fixed_shape{22, 43};

class Grid {
public:
    explicit Grid(GridShape shape);

    [[nodiscard]] GridShape shape() const noexcept { return shape_; }

    // slp35(sample, il, iw) and friends, 1-based as in the tables they feed.
    double& slp35(std::int32_t sample, std::int32_t il, std::int32_t iw) noexcept {
        return slp35_[series_index(sample, il, iw)];
    }
    double& slp125(std::int32_t sample, std::int32_t il, std::int32_t iw) noexcept {
        return slp125_[series_index(sample, il, iw)];
    }
    double& a1(std::int32_t value, std::int32_t il, std::int32_t iw) noexcept {
        return a1_[record_index(value, il, iw)];
    }
    double& a2(std::int32_t value, std::int32_t il, std::int32_t iw) noexcept {
        return a2_[record_index(value, il, iw)];
    }
    [[nodiscard]] double slp35(std::int32_t sample, std::int32_t il,
                               std::int32_t iw) const noexcept {
        return slp35_[series_index(sample, il, iw)];
    }
    [[nodiscard]] double slp125(std::int32_t sample, std::int32_t il,
                                std::int32_t iw) const noexcept {
        return slp125_[series_index(sample, il, iw)];
    }
    [[nodiscard]] double a1(std::int32_t value, std::int32_t il, std::int32_t iw) const noexcept {
        return a1_[record_index(value, il, iw)];
    }
    [[nodiscard]] double a2(std::int32_t value, std::int32_t il, std::int32_t iw) const noexcept {
        return a2_[record_index(value, il, iw)];
    }

    // Declared extents, spare element included.
    [[nodiscard]] std::size_t series_elements() const noexcept;
    [[nodiscard]] std::size_t record_elements() const noexcept;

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

    struct Free {
        void operator()(double* p) const noexcept;
    };
    using Array = std::unique_ptr<double[], Free>;

    GridShape shape_;
    // One zeroed allocation per array, made once at the start of the run:
    // calloc, which takes fresh pages from the system as they are and does
    // not write zeros over them.
    Array slp35_;
    Array slp125_;
    Array a1_;
    Array a2_;
};

// The two tables of one window, indexed (il, iw) with the same spare column
// and row as the grid. Rewritten in full for every window.
class WindowTables {
public:
    explicit WindowTables(GridShape shape);

    [[nodiscard]] GridShape shape() const noexcept { return shape_; }
    double& slip(std::int32_t il, std::int32_t iw) noexcept { return slip_[index(il, iw)]; }
    double& rake(std::int32_t il, std::int32_t iw) noexcept { return rake_[index(il, iw)]; }
    [[nodiscard]] double slip(std::int32_t il, std::int32_t iw) const noexcept {
        return slip_[index(il, iw)];
    }
    [[nodiscard]] double rake(std::int32_t il, std::int32_t iw) const noexcept {
        return rake_[index(il, iw)];
    }
    // Row iw, columns 1 to nl one after another.
    [[nodiscard]] const double* slip_row(std::int32_t iw) const noexcept {
        return &slip_[index(1, iw)];
    }
    [[nodiscard]] const double* rake_row(std::int32_t iw) const noexcept {
        return &rake_[index(1, iw)];
    }

private:
    [[nodiscard]] std::size_t index(std::int32_t il, std::int32_t iw) const noexcept {
        return static_cast<std::size_t>(il - 1) +
               static_cast<std::size_t>(shape_.nl + 1) * static_cast<std::size_t>(iw - 1);
    }

    GridShape shape_;
    std::unique_ptr<double[]> slip_;
    std::unique_ptr<double[]> rake_;
};

}  // namespace rate
