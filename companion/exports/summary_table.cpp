#include "exports/summary_table.hpp"

#include <cmath>

#include "model/text_format.hpp"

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

double magnitude_or_nan(double m0) {
    return m0 > 0.0 ? moment_magnitude(m0) : NAN;
}

// The moment columns of one row; the total row (window 0) has no time, rate
// nor cumulative moment of its own.
struct MomentRow {
    double time_s;
    double moment_nm;
    double rate_nm_s;
    double cumulative_nm;
};

std::optional<MomentRow> moment_row(const std::optional<SummaryMoments>& m, std::size_t n) {
    if (!m) return std::nullopt;
    const MomentSeries& s = m->series;
    return MomentRow{m->timed ? s.time_s[n] : NAN, s.moment_nm[n],
                     m->timed ? s.moment_rate_nm_s[n] : NAN, s.cumulative_nm[n]};
}

std::optional<MomentRow> total_row(const std::optional<SummaryMoments>& m) {
    if (!m) return std::nullopt;
    return MomentRow{NAN, m->series.total_nm, NAN, NAN};
}

std::string row_text(const WindowStats& w, const std::optional<MomentRow>& m, bool timed) {
    std::string out = w.window == 0 ? std::string(" total") : format("%6d", w.window);
    append(out, "  %13.5f  %s  %15s  %15.5f", w.peak.slip, place(w.peak, "%3s %3s", "-").c_str(),
           figure("%.5f", w.mean_rake, "-").c_str(), w.slip_sum);
    if (m) {
        if (timed) append(out, "  %8s", figure("%g", m->time_s, "-").c_str());
        append(out, "  %13.4e  %5s", m->moment_nm,
               figure("%.2f", magnitude_or_nan(m->moment_nm), "-").c_str());
        if (timed) {
            append(out, "  %19s  %16s", figure("%.4e", m->rate_nm_s, "-").c_str(),
                   figure("%.4e", m->cumulative_nm, "-").c_str());
        }
    }
    out += '\n';
    return out;
}

std::string row_csv(const WindowStats& w, const std::optional<MomentRow>& m, bool timed) {
    std::string out = format("%d", w.window);
    append(out, ",%.5f,%s,%s,%.5f", w.peak.slip, place(w.peak, "%s,%s", "").c_str(),
           figure("%.5f", w.mean_rake, "").c_str(), w.slip_sum);
    if (m) {
        if (timed) append(out, ",%g", m->time_s);
        append(out, ",%.6e,%s", m->moment_nm,
               figure("%.3f", magnitude_or_nan(m->moment_nm), "").c_str());
        if (timed) append(out, ",%.6e,%.6e", m->rate_nm_s, m->cumulative_nm);
    }
    out += '\n';
    return out;
}

bool timed(const std::optional<SummaryMoments>& m) {
    return m && m->timed;
}

}  // namespace

std::string summary_text(const std::vector<WindowStats>& stats, const WindowStats& total,
                         const std::optional<SummaryMoments>& moments, const FinalPeak& final) {
    std::string out = "window  peak slip (m)    W   L  mean rake (deg)  sum of slip (m)";
    if (timed(moments)) out += "  time (s)";
    if (moments) out += "   moment (N m)     Mw";
    if (timed(moments)) out += "  moment rate (N m/s)  cumulative (N m)";
    out += '\n';
    for (std::size_t n = 0; n < stats.size(); ++n)
        out += row_text(stats[n], moment_row(moments, n), timed(moments));
    out += row_text(total, total_row(moments), timed(moments));
    if (total.peak.window != 0) {
        append(out, "peak slip of one window %.5f m in window %d at W%d L%d\n", total.peak.slip,
               total.peak.window, total.peak.iw, total.peak.il);
    }
    if (final.peak.window != 0) {
        append(out, "peak final slip %.5f m at W%d L%d, final rake %.5f deg\n", final.peak.slip,
               final.peak.iw, final.peak.il, final.rake_deg);
    }
    if (moments) {
        const MomentSeries& s = moments->series;
        append(out, "total moment %.6e N m (%s), Mw %s\n", s.total_nm, moments->basis.c_str(),
               figure("%.2f", magnitude_or_nan(s.total_nm), "-").c_str());
        append(out, "moment of the final slip %.6e N m, Mw %s\n", s.final_slip_moment_nm,
               figure("%.2f", magnitude_or_nan(s.final_slip_moment_nm), "-").c_str());
        append(out, "moment-weighted mean rake %.5f deg\n", moments->mean_rake_deg);
        const MomentRatePeak peak = peak_moment_rate(s);
        if (moments->timed && peak.window != 0) {
            append(out, "peak moment rate %.6e N m/s in window %d at %g s\n", peak.rate_nm_s,
                   peak.window, peak.time_s);
        }
    }
    return out;
}

std::string summary_csv(const std::vector<WindowStats>& stats,
                        const std::optional<SummaryMoments>& moments) {
    std::string out = "window,peak_slip_m,peak_w,peak_l,mean_rake_deg,slip_sum_m";
    if (timed(moments)) out += ",time_s";
    if (moments) out += ",moment_nm,mw";
    if (timed(moments)) out += ",moment_rate_nm_s,cumulative_moment_nm";
    out += '\n';
    for (std::size_t n = 0; n < stats.size(); ++n)
        out += row_csv(stats[n], moment_row(moments, n), timed(moments));
    return out;
}

}  // namespace rate::inspect
