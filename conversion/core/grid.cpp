/*
 * Checks a grid shape and allocates zero-filled double arrays for a Grid or for WindowTables. Each
 * array comes from calloc and is held by an OwnedArray, which frees it through FreeArray. An
 * invalid shape or any failed allocation returns nullopt, and the local OwnedArray objects free
 * whatever arrays were already taken. On success the object gets raw pointers to the arrays and
 * then takes ownership of them.
 */
#include <algorithm>
#include <cstdlib>
#include <iterator>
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
    // Dividing instead of multiplying keeps the check itself from overflowing. For example, with
    // nw = 1, rows is 2, so columns may be at most most / 2.
    return columns <= most / rows;
}

void FreeArray::operator()(double* p) const noexcept {
    std::free(p);
}

std::optional<Grid> Grid::allocate(GridShape shape) noexcept {
    if (!valid_shape(shape)) return std::nullopt;
    OwnedArray arrays[4] = {OwnedArray(zeroed(rate::series_elements(shape))),
                            OwnedArray(zeroed(rate::series_elements(shape))),
                            OwnedArray(zeroed(rate::record_elements(shape))),
                            OwnedArray(zeroed(rate::record_elements(shape)))};
    for (const OwnedArray& a : arrays) {
        if (!a) return std::nullopt;
    }
    // The raw pointers are taken before the move below, because the move leaves the local arrays
    // empty.
    Grid grid(shape, {arrays[0].get(), arrays[1].get(), arrays[2].get(), arrays[3].get()});
    std::move(std::begin(arrays), std::end(arrays), std::begin(grid.owned_));
    return grid;
}

std::optional<WindowTables> WindowTables::allocate(GridShape shape) noexcept {
    if (!valid_shape(shape)) return std::nullopt;
    OwnedArray arrays[2] = {OwnedArray(zeroed(table_elements(shape))),
                            OwnedArray(zeroed(table_elements(shape)))};
    if (!arrays[0] || !arrays[1]) return std::nullopt;
    WindowTables tables(shape, {arrays[0].get(), arrays[1].get()});
    std::move(std::begin(arrays), std::end(arrays), std::begin(tables.owned_));
    return tables;
}

}  // namespace rate
