#pragma once
// Rake arrows: one per block of block x block subfaults, the mean slip
// vector (slip cos rake, slip sin rake) of the block's subfaults whose slip
// and rake are both finite. Blocks along the right and bottom edges may be
// smaller; their arrows stand at the centre of what they hold. A block with
// no finite member has no arrow.
//
//     block 1: each subfault's own slip and rake
//     block 2 over slips {1, 1, 1, 1} and rakes {0, 0, 90, 90}: slip 0.707, rake 45

#include <vector>

#include "figures/contour_lines.hpp"
#include "model/quantities.hpp"

namespace rate::inspect {

struct RakeArrow {
    CellPoint centre;  // in cells, as for contour lines
    double slip;       // m, the length of the mean vector
    double rake_deg;   // its direction, in (-180, 180]
};

std::vector<RakeArrow> rake_arrows(const SlipRakeField& map, int block);

}  // namespace rate::inspect
