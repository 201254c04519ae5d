#pragma once
// The table of `compare`: two models' figures side by side and B - A, a row
// per quantity, computed once and written as aligned text or as tidy CSV
// (quantity,unit,a,b,b_minus_a; every number the shortest text that reads
// back as the same double, empty where a model cannot give it).
//
//     quantity                          unit              A                B            B - A
//     M0                                N m    1.027726e+20     1.027726e+20                0
//     time of peak moment rate          s                 8               13                5
//
// Rows that compare what only the pair has (the centroids' distance, how the
// final slips agree on a shared grid) have B - A alone.

#include <optional>
#include <string>
#include <vector>

#include "model/comparison.hpp"

namespace rate::inspect {

struct ComparedModel {
    std::string name;    // the file, as given
    std::string layout;  // "rate file", "FSP, 3 time windows 1 s apart"
    ModelFigures figures;
};

struct ComparisonRow {
    std::string quantity;
    std::string unit;
    std::optional<double> a;
    std::optional<double> b;
    std::optional<double> difference;  // B - A, or what the pair alone has
    const char* text_format;           // printf's, for the text form
};

std::vector<ComparisonRow> comparison_rows(const ComparedModel& a, const ComparedModel& b,
                                           const std::optional<SlipAgreement>& agreement);
std::string comparison_text(const ComparedModel& a, const ComparedModel& b,
                            const std::vector<ComparisonRow>& rows);
std::string comparison_csv(const std::vector<ComparisonRow>& rows);

}  // namespace rate::inspect
