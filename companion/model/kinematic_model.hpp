#pragma once
// A kinematic model of one fault plane, whatever file it came from: rows W
// (down dip, W1 the top row) by columns L (along strike, L1 first) of
// subfaults, each slipping in time windows along two components 90 degrees
// apart, and what is known of where and when the fault lies.
//
//     window n           the slip between start + (n - 1) dt and start + n dt,
//                        stamped at its end: start + n dt
//     component 1        along rake1(il, iw) degrees
//     component 2        along rake1(il, iw) + 90 degrees
//
// A rate file fills it with 47 windows, component 1 along 35 degrees and
// component 2 along 125 everywhere, window n from sample n + 1 (half of each
// sample, so that the length of the two components is the tables' slip),
// and the start at t = 0; its fault description lends the rest.
//
// Subfaults are addressed (il, iw), as in the converter's tables.

#include <cstddef>
#include <cstdint>
#include <rate/grid.hpp>
#include <string>
#include <vector>

#include "model/fault_description.hpp"

namespace rate::inspect {

class KinematicModel {
public:
    // Every slip zero, component 1 along `rake1_deg` everywhere. Throws
    // std::bad_alloc when it cannot be held.
    KinematicModel(GridShape shape, std::int32_t windows, double rake1_deg);

    [[nodiscard]] GridShape shape() const noexcept { return shape_; }
    [[nodiscard]] std::int32_t windows() const noexcept { return windows_; }
    [[nodiscard]] std::size_t subfaults() const noexcept {
        return static_cast<std::size_t>(shape_.nw) * static_cast<std::size_t>(shape_.nl);
    }

    // Slip of window n along each component (m).
    double& slip1(std::int32_t n, std::int32_t il, std::int32_t iw) noexcept {
        return slip1_[index(n, il, iw)];
    }
    double& slip2(std::int32_t n, std::int32_t il, std::int32_t iw) noexcept {
        return slip2_[index(n, il, iw)];
    }
    [[nodiscard]] double slip1(std::int32_t n, std::int32_t il, std::int32_t iw) const noexcept {
        return slip1_[index(n, il, iw)];
    }
    [[nodiscard]] double slip2(std::int32_t n, std::int32_t il, std::int32_t iw) const noexcept {
        return slip2_[index(n, il, iw)];
    }
    // The direction of component 1 (deg, rake convention: 0 along strike,
    // 90 up dip).
    double& rake1(std::int32_t il, std::int32_t iw) noexcept { return rake1_[cell(il, iw)]; }
    [[nodiscard]] double rake1(std::int32_t il, std::int32_t iw) const noexcept {
        return rake1_[cell(il, iw)];
    }
    // Whether component 1 points the same way at every subfault.
    [[nodiscard]] bool uniform_rake1() const noexcept;

    // Names the model in headings: the file's stem, say.
    std::string name;
    // The time window 1 starts at (s after the origin).
    double start_time_s = 0.0;
    // What is known of the fault: its sample interval, geometry,
    // hypocentre and rock, each when given.
    FaultDescription fault;

    // Row W outer, column L inner, from W1 L1.
    [[nodiscard]] std::size_t cell(std::int32_t il, std::int32_t iw) const noexcept {
        return static_cast<std::size_t>(iw - 1) * static_cast<std::size_t>(shape_.nl) +
               static_cast<std::size_t>(il - 1);
    }

private:
    [[nodiscard]] std::size_t index(std::int32_t n, std::int32_t il,
                                    std::int32_t iw) const noexcept {
        return static_cast<std::size_t>(n - 1) * subfaults() + cell(il, iw);
    }

    GridShape shape_;
    std::int32_t windows_;
    std::vector<double> rake1_;
    std::vector<double> slip1_;
    std::vector<double> slip2_;
};

}  // namespace rate::inspect
