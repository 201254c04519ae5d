/*
 * Builds the summary command's table in two forms from the same window statistics and optional
 * moments. summary_table assembles the header, the cells of each window, a total row and the note
 * lines; summary_text lays that table out to the fixed widths of window_columns. summary_csv
 * writes its own header and rows directly and has no total row or notes. Both choose their columns
 * by the same rule: the moment columns only when moments are given, and the time, rate and
 * cumulative columns only when those moments are also timed. moments_on and fault_moments build
 * the moments from a model.
 */
#include "exports/summary_table.hpp"

#include <cmath>
#include <optional>
#include <utility>

#include "model/fault_quantities.hpp"
#include "model/text_format.hpp"

namespace rate::inspect {

namespace {

// A missing figure: "-" in text, an empty field in CSV.
std::string figure(const char* pattern, double value, const char* missing) {
    // NaN is the only mark of a missing figure; any other value is formatted with the pattern.
    return std::isnan(value) ? std::string(missing) : format(pattern, value);
}

std::string place(const Peak& peak, const char* pattern, const char* missing) {
    // Peak window 0 means no peak was found, and both places take the missing mark: "-" in text,
    // an empty pair in CSV.
    if (peak.window == 0) return format(pattern, missing, missing);
    return format(pattern, format("%d", peak.iw).c_str(), format("%d", peak.il).c_str());
}

double magnitude_or_nan(double m0) {
    // Mw is not taken for a moment of zero or less; such a moment shows as missing.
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
    // Without timing, time and rate are NaN, and those columns are left out anyway.
    return MomentRow{m->timed ? s.time_s[n] : NAN, s.moment_nm[n],
                     m->timed ? s.moment_rate_nm_s[n] : NAN, s.cumulative_nm[n]};
}

std::optional<MomentRow> total_row(const std::optional<SummaryMoments>& m) {
    if (!m) return std::nullopt;
    // The total row carries the total moment alone; its time, rate and cumulative moment are NaN.
    return MomentRow{NAN, m->series.total_nm, NAN, NAN};
}

// The text form's columns: each right-aligned to its width, after its gap.
struct Column {
    const char* name;
    int width;
    const char* gap;  // before it
};
// Indexed by the numbers columns_of returns, so this order must match the order in which row_cells
// pushes its cells.
constexpr Column window_columns[] = {
    {"window", 6, ""},
    {"peak slip (m)", 13, "  "},
    {"W", 3, "  "},
    {"L", 3, " "},
    {"mean rake (deg)", 15, "  "},
    {"sum of slip (m)", 15, "  "},
    {"time (s)", 8, "  "},
    {"moment (N m)", 13, "  "},
    {"Mw", 5, "  "},
    {"moment rate (N m/s)", 19, "  "},
    {"cumulative (N m)", 16, "  "},
};
// moment_column + 1 is Mw and rate_column + 1 is the cumulative moment.
enum Columns : std::size_t { time_column = 6, moment_column = 7, rate_column = 9 };

// Which columns a table has: the times and rates only when timed.
std::vector<std::size_t> columns_of(const std::optional<SummaryMoments>& m, bool timed) {
    // With untimed moments the columns are 0 to 5, 7 and 8, eight in all; with timed moments, 0 to
    // 10, eleven. timed is never true without moments.
    std::vector<std::size_t> columns = {0, 1, 2, 3, 4, 5};
    if (timed) columns.push_back(time_column);
    if (m) columns.insert(columns.end(), {moment_column, moment_column + 1});
    if (timed) columns.insert(columns.end(), {rate_column, rate_column + 1});
    return columns;
}

std::vector<std::string> row_cells(const WindowStats& w, const std::optional<MomentRow>& m,
                                   bool timed) {
    // Cells are pushed in columns_of's order, so every row lines up with the header; window 0 is
    // the total row.
    std::vector<std::string> cells = {
        w.window == 0 ? std::string("total") : format("%d", w.window),
        format("%.5f", w.peak.slip),
        w.peak.window == 0 ? std::string("-") : format("%d", w.peak.iw),
        w.peak.window == 0 ? std::string("-") : format("%d", w.peak.il),
        figure("%.5f", without_negative_zero(w.mean_rake, 5), "-"),
        format("%.5f", w.slip_sum)};
    if (m) {
        if (timed) cells.push_back(figure("%g", m->time_s, "-"));
        cells.push_back(format("%.4e", m->moment_nm));
        cells.push_back(figure("%.2f", magnitude_or_nan(m->moment_nm), "-"));
        if (timed) {
            cells.push_back(figure("%.4e", m->rate_nm_s, "-"));
            cells.push_back(figure("%.4e", m->cumulative_nm, "-"));
        }
    }
    return cells;
}

std::string row_csv(const WindowStats& w, const std::optional<MomentRow>& m, bool timed) {
    std::string out = format("%d", w.window);
    // place joins W and L with a comma, so one %s fills two CSV fields; a missing peak gives two
    // empty fields.
    append(out, ",%.5f,%s,%s,%.5f", w.peak.slip, place(w.peak, "%s,%s", "").c_str(),
           figure("%.5f", without_negative_zero(w.mean_rake, 5), "").c_str(), w.slip_sum);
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

SummaryMoments moments_on(const KinematicModel& model, const MomentTerms& terms,
                          std::string basis) {
    // Without a sample interval the times and rates stay NaN, and unshown.
    const std::optional<double> dt = model.fault.sample_interval_s;
    // A missing interval passes NaN to moment_series and sets timed to false.
    return SummaryMoments{moment_series(model, terms, dt.value_or(NAN)), dt.has_value(),
                          std::move(basis), moment_weighted_rake(model, terms)};
}

SummaryMoments fault_moments(const KinematicModel& model) {
    // The basis names the description's source, for the total moment's note.
    return moments_on(model, moment_terms_of(model.fault),
                      "rigidity and subfault size of " + model.fault.source);
}

SummaryTable summary_table(const std::vector<WindowStats>& stats, const WindowStats& total,
                           const std::optional<SummaryMoments>& moments, const FinalPeak& final) {
    SummaryTable table;
    // The header uses the same column choice as the rows, so their cell counts agree.
    for (std::size_t c : columns_of(moments, timed(moments)))
        table.header.emplace_back(window_columns[c].name);
    for (std::size_t n = 0; n < stats.size(); ++n)
        table.rows.push_back(row_cells(stats[n], moment_row(moments, n), timed(moments)));
    table.rows.push_back(row_cells(total, total_row(moments), timed(moments)));
    // Window 0 means no peak was found, and the note is left out.
    if (total.peak.window != 0) {
        table.notes.push_back(format("peak slip of one window %.5f m in window %d at W%d L%d",
                                     total.peak.slip, total.peak.window, total.peak.iw,
                                     total.peak.il));
    }
    if (final.peak.window != 0) {
        table.notes.push_back(format("peak final slip %.5f m at W%d L%d, final rake %.5f deg",
                                     final.peak.slip, final.peak.iw, final.peak.il,
                                     without_negative_zero(final.rake_deg, 5)));
    }
    if (moments) {
        const MomentSeries& s = moments->series;
        table.notes.push_back(format("total moment %.6e N m (%s), Mw %s", s.total_nm,
                                     moments->basis.c_str(),
                                     figure("%.2f", magnitude_or_nan(s.total_nm), "-").c_str()));
        table.notes.push_back(
            format("moment of the final slip %.6e N m, Mw %s", s.final_slip_moment_nm,
                   figure("%.2f", magnitude_or_nan(s.final_slip_moment_nm), "-").c_str()));
        table.notes.push_back(format("moment-weighted mean rake %.5f deg",
                                     without_negative_zero(moments->mean_rake_deg, 5)));
        const MomentRatePeak peak = peak_moment_rate(s);
        // The peak moment rate is noted only when timed and a peak window was found.
        if (moments->timed && peak.window != 0) {
            table.notes.push_back(format("peak moment rate %.6e N m/s in window %d at %g s",
                                         peak.rate_nm_s, peak.window, peak.time_s));
        }
    }
    return table;
}

std::string summary_text(const std::vector<WindowStats>& stats, const WindowStats& total,
                         const std::optional<SummaryMoments>& moments, const FinalPeak& final) {
    const SummaryTable table = summary_table(stats, total, moments, final);
    const std::vector<std::size_t> columns = columns_of(moments, timed(moments));
    // %*s right-aligns each cell to its column's width after its gap; a wider cell is not cut but
    // pushes the following columns right.
    const auto line = [&](const std::vector<std::string>& cells) {
        std::string out;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const Column& c = window_columns[columns[i]];
            append(out, "%s%*s", c.gap, c.width, cells[i].c_str());
        }
        return out + '\n';
    };
    std::string out = line(table.header);
    for (const std::vector<std::string>& row : table.rows)
        out += line(row);
    for (const std::string& note : table.notes)
        out += note + '\n';
    return out;
}

std::string summary_csv(const std::vector<WindowStats>& stats,
                        const std::optional<SummaryMoments>& moments) {
    // Only the per-window rows follow; the total row and notes are left out.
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
