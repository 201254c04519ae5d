/*
 * Allocates the zeroed grid arrays and window tables, sized one larger than the shape in use in
 * every grid dimension.
 */
#include "grid.hpp"

#include <cstdlib>
#include <new>

namespace rate {

namespace {
std::size_t extent(std::int32_t in_use) {
    // One spare element past those in use: 43 columns in use give an extent of 44.
    return static_cast<std::size_t>(in_use) + 1;
}

// All zero bits: +0.0 in every element, as the reader relies on.
double* zeroed(std::size_t elements) {
    void* p = std::calloc(elements, sizeof(double));
    // Allocation failure surfaces as std::bad_alloc, as operator new would raise it.
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<double*>(p);
}
}  // namespace

void Grid::Free::operator()(double* p) const noexcept {
    // Arrays come from calloc, so they are released with free.
    std::free(p);
}

Grid::Grid(GridShape shape)
    : shape_(shape),
      slp35_(zeroed(series_elements())),
      slp125_(zeroed(series_elements())),
      a1_(zeroed(record_elements())),
      a2_(zeroed(record_elements())) {}

std::size_t Grid::series_elements() const noexcept {
    // For the fixed 22 x 43 shape: 50 x 44 x 23 = 50600 elements.
    return extent(samples_per_series) * extent(shape_.nl) * extent(shape_.nw);
}

std::size_t Grid::record_elements() const noexcept {
    // No spare value per record: 5 x 44 x 23 = 5060 elements.
    return static_cast<std::size_t>(values_per_record) * extent(shape_.nl) * extent(shape_.nw);
}

// The trailing () value-initialises both tables to zero.
WindowTables::WindowTables(GridShape shape)
    : shape_(shape),
      slip_(new double[extent(shape.nl) * extent(shape.nw)]()),
      rake_(new double[extent(shape.nl) * extent(shape.nw)]()) {}

}  // namespace rate
