/*
 * Builds the rows of the compare table from two models' figures and writes them as aligned text or
 * as CSV. comparison_rows fills each row once with A's value, B's value and B - A, plus a printf
 * pattern for the text form. Rows that only the pair has carry the difference alone.
 * comparison_text and comparison_csv only format the rows they are given, so both forms show the
 * same numbers in the same order.
 */
#include "exports/comparison_table.hpp"

#include <array>
#include <charconv>
#include <cmath>

#include "model/text_format.hpp"

namespace rate::inspect {

namespace {

// Empty when either model lacks the quantity, so a missing value is never taken as zero.
std::optional<double> difference(const std::optional<double>& a, const std::optional<double>& b) {
    if (!a || !b) return std::nullopt;
    return *b - *a;
}

// B's rake less A's, brought into (-180, 180].
std::optional<double> turn(double a, double b) {
    // fmod keeps the sign of b - a, so d lies in (-360, 360) and one shift brings it into range: A
    // 170 and B -170 give -340, then 20, the short turn rather than -340.
    double d = std::fmod(b - a, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

// std::to_chars with no format gives the shortest text that reads back as the same double, and 32
// characters hold any double.
std::string shortest(double value) {
    std::array<char, 32> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), r.ptr);
}

}  // namespace

std::vector<ComparisonRow> comparison_rows(const ComparedModel& a, const ComparedModel& b,
                                           const std::optional<SlipAgreement>& agreement) {
    const ModelFigures& fa = a.figures;
    const ModelFigures& fb = b.figures;
    std::vector<ComparisonRow> rows;
    const auto add = [&](std::string quantity, std::string unit, std::optional<double> va,
                         std::optional<double> vb, const char* pattern) {
        rows.push_back({std::move(quantity), std::move(unit), va, vb, difference(va, vb), pattern});
    };
    add("M0", "N m", fa.moment_nm, fb.moment_nm, "%.6e");
    add("Mw", "", fa.mw, fb.mw, "%.3f");
    // A peak in window 0 counts as no peak, so both its rate and its time are left empty.
    const auto peak_rate = [](const ModelFigures& f) -> std::optional<double> {
        if (!f.peak_rate || f.peak_rate->window == 0) return std::nullopt;
        return f.peak_rate->rate_nm_s;
    };
    const auto peak_time = [](const ModelFigures& f) -> std::optional<double> {
        if (!f.peak_rate || f.peak_rate->window == 0) return std::nullopt;
        return f.peak_rate->time_s;
    };
    add("peak moment rate", "N m/s", peak_rate(fa), peak_rate(fb), "%.6e");
    add("time of peak moment rate", "s", peak_time(fa), peak_time(fb), "%.6g");
    add("duration", "s", fa.duration_s, fb.duration_s, "%.6g");
    // A pointer to a Centroid member lets one lambda serve all five coordinates; the result is
    // empty when that model has no centroid.
    const auto centroid = [](const ModelFigures& f, double Centroid::*member) {
        return f.centroid ? std::optional<double>((*f.centroid).*member) : std::nullopt;
    };
    add("centroid latitude", "deg", centroid(fa, &Centroid::latitude_deg),
        centroid(fb, &Centroid::latitude_deg), "%.5f");
    add("centroid longitude", "deg", centroid(fa, &Centroid::longitude_deg),
        centroid(fb, &Centroid::longitude_deg), "%.5f");
    add("centroid depth", "km", centroid(fa, &Centroid::depth_km),
        centroid(fb, &Centroid::depth_km), "%.3f");
    add("centroid east of hypocentre", "km", centroid(fa, &Centroid::east_km),
        centroid(fb, &Centroid::east_km), "%.3f");
    add("centroid north of hypocentre", "km", centroid(fa, &Centroid::north_km),
        centroid(fb, &Centroid::north_km), "%.3f");
    // Only when both models have a centroid: the distance between them fills the difference
    // column, with A and B empty.
    if (fa.centroid && fb.centroid) {
        rows.push_back({"centroid distance B from A", "km", std::nullopt, std::nullopt,
                        centroid_offset(*fa.centroid, *fb.centroid).distance_km, "%.3f"});
    }
    add("mean rake", "deg", fa.mean_rake_deg, fb.mean_rake_deg, "%.3f");
    // Overwrites the plain B - A that add just computed for the row pushed last, so rakes on
    // either side of ±180 show the short turn; the mean rake is a plain double, so this row always
    // has a difference.
    rows.back().difference = turn(fa.mean_rake_deg, fb.mean_rake_deg);
    add("peak final slip", "m", fa.peak_final_slip_m, fb.peak_final_slip_m, "%.5f");
    if (agreement) {
        // A NaN correlation is shown as not known: a dash in the text, an empty cell in the CSV.
        rows.push_back({"final slip correlation", "", std::nullopt, std::nullopt,
                        std::isnan(agreement->correlation) ? std::nullopt
                                                           : std::optional(agreement->correlation),
                        "%.6f"});
        rows.push_back({"largest final slip difference", "m", std::nullopt, std::nullopt,
                        agreement->max_difference_m, "%.5f"});
        rows.push_back({"rms final slip difference", "m", std::nullopt, std::nullopt,
                        agreement->rms_difference_m, "%.5f"});
    }
    return rows;
}

std::string comparison_text(const ComparedModel& a, const ComparedModel& b,
                            const std::vector<ComparisonRow>& rows) {
    std::string out = format("A: %s (%s)\nB: %s (%s)\n", a.name.c_str(), a.layout.c_str(),
                             b.name.c_str(), b.layout.c_str());
    append(out, "%-30s %6s %16s %16s %16s\n", "quantity", "unit", "A", "B", "B - A");
    // Non-finite values print as a dash, the same as absent ones.
    const auto cell = [](const std::optional<double>& v, const char* pattern) {
        if (!v || !std::isfinite(*v)) return std::string("-");
        std::string text = format(pattern, *v);
        // A difference that rounds to zero has no sign.
        if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
            text.erase(0, 1);
        }
        return text;
    };
    for (const ComparisonRow& r : rows) {
        append(out, "%-30s %6s %16s %16s %16s\n", r.quantity.c_str(), r.unit.c_str(),
               cell(r.a, r.text_format).c_str(), cell(r.b, r.text_format).c_str(),
               cell(r.difference, r.text_format).c_str());
    }
    // The closing line says how each model's centroid and mean rake were weighted, since a
    // moment-weighted A and a slip-weighted B are not alike.
    const auto weighting = [](const ModelFigures& f) {
        return f.moment_weighted ? "moment" : "slip (the rock not known)";
    };
    append(out, "centroid and mean rake weighted by %s in A, by %s in B\n", weighting(a.figures),
           weighting(b.figures));
    return out;
}

std::string comparison_csv(const std::vector<ComparisonRow>& rows) {
    std::string out = "quantity,unit,a,b,b_minus_a\n";
    // Absent and non-finite values become empty cells, and numbers are written in full rather than
    // with the row's printf pattern.
    const auto cell = [](const std::optional<double>& v) {
        return v && std::isfinite(*v) ? shortest(*v) : std::string();
    };
    for (const ComparisonRow& r : rows) {
        out += r.quantity + "," + r.unit + "," + cell(r.a) + "," + cell(r.b) + "," +
               cell(r.difference) + "\n";
    }
    return out;
}

}  // namespace rate::inspect
