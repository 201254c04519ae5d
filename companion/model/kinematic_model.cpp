/*
 * Allocates the model's storage: one rake per subfault, and two slip arrays of subfaults times
 * windows. Sizes are checked for overflow before any allocation, and the fault description's grid
 * is set to the model's shape.
 */
#include "model/kinematic_model.hpp"

#include <algorithm>
#include <limits>
#include <new>

namespace rate::inspect {

namespace {

// a * b, or std::bad_alloc when no vector could hold that many doubles.
std::size_t elements(std::size_t a, std::size_t b) {
    constexpr std::size_t most = std::numeric_limits<std::size_t>::max() / sizeof(double);
    // With a = 0 the product is 0; otherwise b > most / a means a * b doubles cannot fit.
    if (a != 0 && b > most / a) throw std::bad_alloc();
    return a * b;
}

}  // namespace

KinematicModel::KinematicModel(GridShape shape, std::int32_t windows, double rake1_deg)
    : shape_(shape), windows_(windows) {
    if (shape.nw < 1 || shape.nl < 1 || windows < 0) throw std::bad_alloc();
    const std::size_t cells =
        elements(static_cast<std::size_t>(shape.nw), static_cast<std::size_t>(shape.nl));
    const std::size_t values = elements(cells, static_cast<std::size_t>(windows));
    rake1_.assign(cells, rake1_deg);
    slip1_.assign(values, 0.0);
    slip2_.assign(values, 0.0);
    fault.grid = shape;
}

bool KinematicModel::uniform_rake1() const noexcept {
    // rake1_ holds at least one cell, since the constructor requires a row and a column, so
    // front() exists.
    return std::all_of(rake1_.begin(), rake1_.end(), [&](double r) { return r == rake1_.front(); });
}

}  // namespace rate::inspect
