#include "grid.hpp"

namespace rate {

namespace {
std::size_t extent(std::int32_t in_use) { return static_cast<std::size_t>(in_use) + 1; }
}  // namespace

Grid::Grid(GridShape shape)
    : shape_(shape),
      // value-initialised: the reader relies on a zero start
      slp35_(new double[series_elements()]()),
      slp125_(new double[series_elements()]()),
      a1_(new double[record_elements()]()),
      a2_(new double[record_elements()]()) {}

std::size_t Grid::series_elements() const noexcept {
    return extent(samples_per_series) * extent(shape_.nl) * extent(shape_.nw);
}

std::size_t Grid::record_elements() const noexcept {
    return static_cast<std::size_t>(values_per_record) * extent(shape_.nl) * extent(shape_.nw);
}

WindowTables::WindowTables(GridShape shape)
    : shape_(shape),
      slip_(new double[extent(shape.nl) * extent(shape.nw)]()),
      rake_(new double[extent(shape.nl) * extent(shape.nw)]()) {}

}  // namespace rate
