#pragma once
// The table of `summary`: a row per window and a total row, as aligned text
// or as CSV, with the seismic moment when rigidity and subfault area are known.

#include <optional>
#include <string>
#include <vector>

#include "window_stats.hpp"

namespace rate::inspect {

struct MomentInputs {
    double rigidity_pa;
    double subfault_area_m2;
};

std::string summary_text(const std::vector<WindowStats>& stats,
                         const std::optional<MomentInputs>& moment);
std::string summary_csv(const std::vector<WindowStats>& stats,
                        const std::optional<MomentInputs>& moment);

}  // namespace rate::inspect
