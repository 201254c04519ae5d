/*
 * Builds the summary table from per-window statistics in two forms. summary_text gives aligned
 * columns, a total row, and lines for the peaks and moments. summary_csv gives only the per-window
 * rows. When moment inputs are present, moments_of computes each window's moment once, and each
 * row gets its value by index. Without those inputs, both forms drop the moment and Mw columns.
 * Missing figures are NaN values, non-positive moments and peaks whose window is 0; figure and
 * place print them as "-" in text or an empty field in CSV.
 */
#include "summary_table.hpp"

#include <cmath>

#include "model.hpp"
#include "text_format.hpp"

namespace rate::inspect {

namespace {

// A missing figure: "-" in text, an empty field in CSV.
std::string figure(const char* pattern, double value, const char* missing) {
    return std::isnan(value) ? std::string(missing) : format(pattern, value);
}

std::string place(const Peak& peak, const char* pattern, const char* missing) {
    // A peak in window 0 has no place, so W and L both get the missing marker: "  -   -" in text,
    // ",," in CSV.
    if (peak.window == 0) return format(pattern, missing, missing);
    return format(pattern, format("%d", peak.iw).c_str(), format("%d", peak.il).c_str());
}

double magnitude_or_nan(double m0) {
    // Mw is left as NaN for a zero or negative moment, so a window without slip shows "-" instead
    // of the magnitude of a non-positive moment.
    return m0 > 0.0 ? moment_magnitude(m0) : NAN;
}

// The one-layer fault of --rigidity and --area: every window's moment is
// mu * area * its sum of slip, as the model sums a layer; the total is the
// model's M0, the sum over windows.
struct Moments {
    std::vector<double> window;
    double total;
};

std::optional<Moments> moments_of(const std::vector<WindowStats>& stats,
                                  const std::optional<MomentInputs>& moment) {
    if (!moment) return std::nullopt;
    Moments m;
    m.window.reserve(stats.size());
    for (const WindowStats& w : stats)
        m.window.push_back(
            subfault_moment(moment->rigidity_pa, moment->subfault_area_m2, w.slip_sum));
    m.total = total_moment(m.window);
    return m;
}

std::string row_text(const WindowStats& w, const std::optional<double>& m0) {
    // The total row is recognised by window 0, so it gets a label instead of a number.
    std::string out = w.window == 0 ? std::string(" total") : format("%6d", w.window);
    append(out, "  %13.5f  %s  %15s  %15.5f", w.peak.slip, place(w.peak, "%3s %3s", "-").c_str(),
           figure("%.5f", w.mean_rake, "-").c_str(), w.slip_sum);
    if (m0) append(out, "  %13.4e  %5s", *m0, figure("%.2f", magnitude_or_nan(*m0), "-").c_str());
    out += '\n';
    return out;
}

std::string row_csv(const WindowStats& w, const std::optional<double>& m0) {
    std::string out = format("%d", w.window);
    append(out, ",%.5f,%s,%s,%.5f", w.peak.slip, place(w.peak, "%s,%s", "").c_str(),
           figure("%.5f", w.mean_rake, "").c_str(), w.slip_sum);
    if (m0) append(out, ",%.6e,%s", *m0, figure("%.3f", magnitude_or_nan(*m0), "").c_str());
    out += '\n';
    return out;
}

std::optional<double> window_m0(const std::optional<Moments>& m, std::size_t n) {
    // n indexes stats and m->window together, which holds because moments_of pushes exactly one
    // moment per stats entry, in order.
    return m ? std::optional<double>(m->window[n]) : std::nullopt;
}

std::optional<double> total_m0(const std::optional<Moments>& m) {
    return m ? std::optional<double>(m->total) : std::nullopt;
}

}  // namespace

std::string summary_text(const std::vector<WindowStats>& stats,
                         const std::optional<MomentInputs>& moment, const FinalSummary& final) {
    const std::optional<Moments> moments = moments_of(stats, moment);
    std::string out = "window  peak slip (m)    W   L  mean rake (deg)  sum of slip (m)";
    if (moment) out += "   moment (N m)     Mw";
    out += '\n';
    for (std::size_t n = 0; n < stats.size(); ++n)
        out += row_text(stats[n], window_m0(moments, n));
    const WindowStats total = total_stats(stats);
    // The total row shows the sum of the window moments rather than a moment recomputed from
    // total_stats.
    out += row_text(total, total_m0(moments));
    if (total.peak.window != 0) {
        append(out, "peak slip of one window %.5f m in window %d at W%d L%d\n", total.peak.slip,
               total.peak.window, total.peak.iw, total.peak.il);
    }
    if (final.peak.window != 0) {
        append(out, "peak final slip %.5f m at W%d L%d, final rake %.5f deg\n", final.peak.slip,
               final.peak.iw, final.peak.il, final.peak_rake);
    }
    if (moments) {
        append(out, "total moment %.4e N m (rigidity %g Pa, subfault area %g m2), Mw %s\n",
               moments->total, moment->rigidity_pa, moment->subfault_area_m2,
               figure("%.2f", magnitude_or_nan(moments->total), "-").c_str());
        // The moment of the final slip uses the same rigidity and area, but with the final slip
        // sum, so it can differ from the summed window total.
        const double final_m0 =
            subfault_moment(moment->rigidity_pa, moment->subfault_area_m2, final.slip_sum);
        append(out, "moment of the final slip %.4e N m, Mw %s\n", final_m0,
               figure("%.2f", magnitude_or_nan(final_m0), "-").c_str());
    }
    return out;
}

std::string summary_csv(const std::vector<WindowStats>& stats,
                        const std::optional<MomentInputs>& moment) {
    const std::optional<Moments> moments = moments_of(stats, moment);
    std::string out = "window,peak_slip_m,peak_w,peak_l,mean_rake_deg,slip_sum_m";
    if (moment) out += ",moment_nm,mw";
    out += '\n';
    // CSV has no total row, so summing a column reproduces the total.
    for (std::size_t n = 0; n < stats.size(); ++n)
        out += row_csv(stats[n], window_m0(moments, n));
    return out;
}

}  // namespace rate::inspect
