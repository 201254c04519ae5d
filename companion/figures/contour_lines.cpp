/*
 * For one level, walks every square whose corners are the centres of four neighbouring subfaults
 * and returns the pieces of the line crossing it, in cell coordinates. The pieces come square by
 * square and are not joined into lines.
 */
#include "figures/contour_lines.hpp"

#include <array>
#include <cmath>

namespace rate::inspect {

std::vector<Segment> contour_segments(const SubfaultField& field, double level) {
    std::vector<Segment> segments;
    const GridShape shape = field.shape;
    // Both loops start at 1 and stop one short, so each square's far corners il + 1 and iw + 1
    // stay on the grid; a field one cell wide or long yields no segments.
    for (std::int32_t iw = 1; iw < shape.nw; ++iw) {
        for (std::int32_t il = 1; il < shape.nl; ++il) {
            // Corners clockwise from the top left; side k joins corner k and k + 1.
            const std::array<double, 4> v = {field.at(il, iw), field.at(il + 1, iw),
                                             field.at(il + 1, iw + 1), field.at(il, iw + 1)};
            const std::array<CellPoint, 4> p = {
                CellPoint{il - 0.5, iw - 0.5}, CellPoint{il + 0.5, iw - 0.5},
                CellPoint{il + 0.5, iw + 0.5}, CellPoint{il - 0.5, iw + 0.5}};
            bool finite = true;
            std::array<bool, 4> above{};
            for (int k = 0; k < 4; ++k) {
                finite = finite && std::isfinite(v[k]);
                above[k] = v[k] >= level;
            }
            if (!finite) continue;
            std::array<CellPoint, 4> cross{};
            std::array<bool, 4> crossed{};
            int count = 0;
            for (int k = 0; k < 4; ++k) {
                const int j = (k + 1) % 4;
                if (above[k] == above[j]) continue;
                // The two corners lie on opposite sides of the level, so the divisor is never
                // zero. Example: v[k] 1, v[j] 3 and level 2 give t 0.5, the side's midpoint.
                const double t = (level - v[k]) / (v[j] - v[k]);
                cross[k] = {p[k].x + t * (p[j].x - p[k].x), p[k].y + t * (p[j].y - p[k].y)};
                crossed[k] = true;
                ++count;
            }
            // The count of crossed sides around a square is always even: 0 draws nothing, and 2
            // draws one segment between them.
            if (count == 2) {
                int first = -1;
                for (int k = 0; k < 4; ++k) {
                    if (!crossed[k]) continue;
                    if (first < 0) {
                        first = k;
                    } else {
                        segments.push_back({cross[first], cross[k]});
                    }
                }
            } else if (count == 4) {
                // Cut off the two corners on the other side from the centre;
                // corner k lies between sides k - 1 and k.
                const bool centre_above = (v[0] + v[1] + v[2] + v[3]) / 4.0 >= level;
                for (int k = 0; k < 4; ++k) {
                    if (above[k] != centre_above)
                        segments.push_back({cross[(k + 3) % 4], cross[k]});
                }
            }
        }
    }
    return segments;
}

}  // namespace rate::inspect
