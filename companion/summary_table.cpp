#include "summary_table.hpp"

#include <cmath>

#include "text_format.hpp"

namespace rate::inspect {

namespace {

// A missing figure: "-" in text, an empty field in CSV.
std::string figure(const char* pattern, double value, const char* missing) {
    return std::isnan(value) ? std::string(missing) : format(pattern, value);
}

std::string place(const Peak& peak, const char* pattern, const char* missing) {
    if (peak.window == 0) return format(pattern, missing, missing);
    return format(pattern, format("%d", peak.iw).c_str(), format("%d", peak.il).c_str());
}

std::string row_text(const WindowStats& w, const std::optional<MomentInputs>& moment) {
    std::string out = w.window == 0 ? std::string(" total") : format("%6d", w.window);
    append(out, "  %13.5f  %s  %15s  %15.5f", w.peak.slip, place(w.peak, "%3s %3s", "-").c_str(),
           figure("%.5f", w.mean_rake, "-").c_str(), w.slip_sum);
    if (moment) {
        const double m0 = seismic_moment(moment->rigidity_pa, moment->subfault_area_m2, w.slip_sum);
        append(out, "  %13.4e  %5s", m0,
               figure("%.2f", m0 > 0.0 ? moment_magnitude(m0) : NAN, "-").c_str());
    }
    out += '\n';
    return out;
}

std::string row_csv(const WindowStats& w, const std::optional<MomentInputs>& moment) {
    std::string out = format("%d", w.window);
    append(out, ",%.5f,%s,%s,%.5f", w.peak.slip, place(w.peak, "%s,%s", "").c_str(),
           figure("%.5f", w.mean_rake, "").c_str(), w.slip_sum);
    if (moment) {
        const double m0 = seismic_moment(moment->rigidity_pa, moment->subfault_area_m2, w.slip_sum);
        append(out, ",%.6e,%s", m0,
               figure("%.3f", m0 > 0.0 ? moment_magnitude(m0) : NAN, "").c_str());
    }
    out += '\n';
    return out;
}

}  // namespace

std::string summary_text(const std::vector<WindowStats>& stats,
                         const std::optional<MomentInputs>& moment, const FinalSummary& final) {
    std::string out = "window  peak slip (m)    W   L  mean rake (deg)  sum of slip (m)";
    if (moment) out += "   moment (N m)     Mw";
    out += '\n';
    for (const WindowStats& w : stats)
        out += row_text(w, moment);
    const WindowStats total = total_stats(stats);
    out += row_text(total, moment);
    if (total.peak.window != 0) {
        append(out, "peak slip of one window %.5f m in window %d at W%d L%d\n", total.peak.slip,
               total.peak.window, total.peak.iw, total.peak.il);
    }
    if (final.peak.window != 0) {
        append(out, "peak final slip %.5f m at W%d L%d, final rake %.5f deg\n", final.peak.slip,
               final.peak.iw, final.peak.il, final.peak_rake);
    }
    if (moment) {
        const double m0 =
            seismic_moment(moment->rigidity_pa, moment->subfault_area_m2, total.slip_sum);
        append(out, "total moment %.4e N m (rigidity %g Pa, subfault area %g m2), Mw %s\n", m0,
               moment->rigidity_pa, moment->subfault_area_m2,
               figure("%.2f", m0 > 0.0 ? moment_magnitude(m0) : NAN, "-").c_str());
        const double final_m0 =
            seismic_moment(moment->rigidity_pa, moment->subfault_area_m2, final.slip_sum);
        append(out, "moment of the final slip %.4e N m, Mw %s\n", final_m0,
               figure("%.2f", final_m0 > 0.0 ? moment_magnitude(final_m0) : NAN, "-").c_str());
    }
    return out;
}

std::string summary_csv(const std::vector<WindowStats>& stats,
                        const std::optional<MomentInputs>& moment) {
    std::string out = "window,peak_slip_m,peak_w,peak_l,mean_rake_deg,slip_sum_m";
    if (moment) out += ",moment_nm,mw";
    out += '\n';
    for (const WindowStats& w : stats)
        out += row_csv(w, moment);
    return out;
}

}  // namespace rate::inspect
