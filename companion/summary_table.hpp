#pragma once
// The table of `summary`, with the seismic moment when rigidity and subfault
// area are known: as aligned text, a row per window, a total row and the
// peaks; as CSV, tidy data: a row per window and nothing else, so that the
// sum of a column is the total.

#include <optional>
#include <string>
#include <vector>

#include "window_stats.hpp"

namespace rate::inspect {

struct MomentInputs {
    double rigidity_pa;
    double subfault_area_m2;
};

// What the final slip adds to the text form.
struct FinalSummary {
    Peak peak;         // of every subfault's final slip; window 0 when all are zero
    double peak_rake;  // deg, the final rake there
    double slip_sum;   // m, every subfault's final slip
};

std::string summary_text(const std::vector<WindowStats>& stats,
                         const std::optional<MomentInputs>& moment, const FinalSummary& final);
std::string summary_csv(const std::vector<WindowStats>& stats,
                        const std::optional<MomentInputs>& moment);

}  // namespace rate::inspect
