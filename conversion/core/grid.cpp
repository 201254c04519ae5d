#include <cstdlib>
#include <limits>
#include <rate/grid.hpp>
#include <utility>

namespace rate {

namespace {

// All zero bits: +0.0 in every element, as the reader relies on. calloc
// takes fresh pages from the system as they are, without writing zeros
// over them.
double* zeroed(std::size_t elements) noexcept {
    return static_cast<double*>(std::calloc(elements, sizeof(double)));
}

}  // namespace

bool valid_shape(GridShape shape) noexcept {
    if (shape.nw < 1 || shape.nl < 1) return false;
    // The largest array, in bytes, must fit in a size_t.
    constexpr std::size_t most = std::numeric_limits<std::size_t>::max() / sizeof(double) /
                                 static_cast<std::size_t>(samples_per_series + 1);
    const auto columns = static_cast<std::size_t>(shape.nl) + 1;
    const auto rows = static_cast<std::size_t>(shape.nw) + 1;
    return columns <= most / rows;
}

std::optional<Grid> Grid::allocate(GridShape shape) noexcept {
    if (!valid_shape(shape)) return std::nullopt;
    Grid grid(shape, {zeroed(rate::series_elements(shape)), zeroed(rate::series_elements(shape)),
                      zeroed(rate::record_elements(shape)), zeroed(rate::record_elements(shape))});
    grid.owned_ = true;
    const GridArrays& a = grid.arrays_;
    if (a.slp35 == nullptr || a.slp125 == nullptr || a.a1 == nullptr || a.a2 == nullptr) {
        return std::nullopt;
    }
    return grid;
}

Grid::Grid(Grid&& other) noexcept
    : shape_(other.shape_), arrays_(other.arrays_), owned_(std::exchange(other.owned_, false)) {}

Grid& Grid::operator=(Grid&& other) noexcept {
    if (this != &other) {
        release();
        shape_ = other.shape_;
        arrays_ = other.arrays_;
        owned_ = std::exchange(other.owned_, false);
    }
    return *this;
}

Grid::~Grid() {
    release();
}

void Grid::release() noexcept {
    if (!owned_) return;
    std::free(arrays_.slp35);
    std::free(arrays_.slp125);
    std::free(arrays_.a1);
    std::free(arrays_.a2);
    owned_ = false;
}

std::optional<WindowTables> WindowTables::allocate(GridShape shape) noexcept {
    if (!valid_shape(shape)) return std::nullopt;
    WindowTables tables(shape, {zeroed(table_elements(shape)), zeroed(table_elements(shape))});
    tables.owned_ = true;
    if (tables.arrays_.slip == nullptr || tables.arrays_.rake == nullptr) return std::nullopt;
    return tables;
}

WindowTables::WindowTables(WindowTables&& other) noexcept
    : shape_(other.shape_), arrays_(other.arrays_), owned_(std::exchange(other.owned_, false)) {}

WindowTables& WindowTables::operator=(WindowTables&& other) noexcept {
    if (this != &other) {
        release();
        shape_ = other.shape_;
        arrays_ = other.arrays_;
        owned_ = std::exchange(other.owned_, false);
    }
    return *this;
}

WindowTables::~WindowTables() {
    release();
}

void WindowTables::release() noexcept {
    if (!owned_) return;
    std::free(arrays_.slip);
    std::free(arrays_.rake);
    owned_ = false;
}

}  // namespace rate
