/*
 * A fuller form of check's text, built on the KinematicModel and on the file's text held in
 * memory. describe_failure puts the warnings found before reading ahead of the converter's
 * diagnostic, then adds the line with its caret and any hints. describe_read_failure does the same
 * for a problem reported by the model reader. describe_success reports ranges recomputed from the
 * grid, and describe_model reports the fault's description: windows and their times, the plane,
 * the hypocentre, rigidity, moment, and the moment compared with the header's. Both end with
 * append_final_slip, which adds the final slip's range and two peaks.
 */
#include "check/check.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <rate/read_failure.hpp>
#include <rate/slip_rake.hpp>

#include "check/diagnostic.hpp"
#include "check/line_excerpt.hpp"
#include "check/warnings.hpp"
#include "model/fault_quantities.hpp"
#include "model/quantities.hpp"
#include "model/text_format.hpp"
#include "model/window_statistics.hpp"
#include "read/model_format.hpp"

namespace rate::inspect {

namespace {

// Starts inverted, so min > max means that no finite value was added; non-finite values are only
// counted.
struct Range {
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    long long non_finite = 0;

    void add(double v) {
        if (!std::isfinite(v)) {
            ++non_finite;
            return;
        }
        if (v < min) min = v;
        if (v > max) max = v;
    }
};

// Components as read, to six significant digits; table values as the tables
// write them, to five decimals.
enum class Style { read, table };

// Labels are padded to 12 columns, so every value starts in the same column as the other lines'
// values.
void append_range(std::string& out, const char* label, const Range& range, Style style,
                  const char* unit) {
    if (range.min > range.max) {
        append(out, "%-12s none finite", label);
    } else if (style == Style::read) {
        append(out, "%-12s min %.6g%s, max %.6g%s", label, range.min, unit, range.max, unit);
    } else {
        append(out, "%-12s min %.5f%s, max %.5f%s", label, range.min, unit, range.max, unit);
    }
    if (range.non_finite > 0) append(out, ", %lld not finite", range.non_finite);
    out += '\n';
}

// The final slip's range, and the peaks of one window and of the final slip.
void append_final_slip(std::string& out, const KinematicModel& model) {
    Range final_range;
    // Covers every value of the final slip field, so an empty field prints "none finite".
    for (double slip : final_slip_field(model).slip.values)
        final_range.add(slip);
    append_range(out, "final slip:", final_range, Style::table, " m");
    const Peak peak = peak_slip(model);
    // A window number of 0 from peak_slip is printed as there being no peak.
    if (peak.window == 0) {
        out += "peak slip of one window: none, every slip is zero\n";
    } else {
        append(out, "peak slip of one window: %.5f m in window %d at W%d L%d\n", peak.slip,
               peak.window, peak.iw, peak.il);
    }
    // The final rake goes through without_negative_zero with 5, the same number of decimals it is
    // printed with.
    const FinalPeak final = peak_final_slip(model);
    if (final.peak.window == 0) {
        out += "peak final slip:         none, every final slip is zero\n";
    } else {
        append(out, "peak final slip:         %.5f m at W%d L%d, final rake %.5f deg\n",
               final.peak.slip, final.peak.iw, final.peak.il,
               without_negative_zero(final.rake_deg, 5));
    }
}

}  // namespace

std::string describe_failure(const char* path, const LoadResult& load, GridShape shape,
                             std::string_view text) {
    if (load.open_error != 0) return format("%s: open: %s\n", path, std::strerror(load.open_error));
    const RateReadResult& r = load.read;
    // Warnings found in the text before reading are printed first, and the converter's diagnostic
    // follows them.
    std::string out = render_warnings(path, text, warnings_before_reading(text));
    const std::string_view operation = failure_operation(r.failure);
    const std::string_view reason = failure_reason(r.failure, r.system_error);
    append(out, "%s:%lld:%lld: %.*s: %.*s\n", path, static_cast<long long>(r.position.line),
           static_cast<long long>(r.position.column), static_cast<int>(operation.size()),
           operation.data(), static_cast<int>(reason.size()), reason.data());
    append(out, "  %s\n", reading_context(r.iw, r.il, r.step, shape).c_str());
    const TextLines lines(text);
    // The excerpt is shown only when the reported line lies within the text, so a line of 0 or one
    // past the end shows none.
    if (r.position.line >= 1 && r.position.line <= lines.count()) {
        out += show_line(excerpt_of(lines.line(r.position.line), r.position.column),
                         r.position.line, r.position.column);
    }
    // Each hint takes its own indented line after the excerpt.
    for (const std::string& hint : failure_hints(text, r, shape))
        append(out, "  hint: %s\n", hint.c_str());
    return out;
}

std::string describe_success(std::string_view path, const Grid& grid, const KinematicModel& model) {
    const GridShape shape = grid.shape();
    // The same pi the converter uses, so the rake here matches the rake in the tables.
    const double pi = compute_pi();
    Range s35;
    Range s125;
    Range slip;
    Range rake;
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        for (std::int32_t il = 1; il <= shape.nl; ++il) {
            for (std::int32_t k = 1; k <= samples_per_series; ++k) {
                s35.add(grid.slp35(k, il, iw));
                s125.add(grid.slp125(k, il, iw));
            }
            // The tables' values, as the converter computes them.
            for (std::int32_t n = 1; n <= window_count; ++n) {
                // Window n's slip and rake are recomputed from the sample that sample_of_window
                // gives, rather than read from the model.
                const std::int32_t k = sample_of_window(n);
                slip.add(slip_of(grid.slp35(k, il, iw), grid.slp125(k, il, iw)));
                rake.add(rake_of(grid.slp35(k, il, iw), grid.slp125(k, il, iw), pi));
            }
        }
    }
    const long long subfaults = static_cast<long long>(shape.nw) * shape.nl;
    std::string out = format("%.*s: read as the converter reads it\n",
                             static_cast<int>(path.size()), path.data());
    append(out, "grid:        %d rows W x %d columns L, %lld subfaults, %lld read steps\n",
           shape.nw, shape.nl, subfaults, subfaults * steps_per_block);
    append(out, "windows:     %d, window n from sample n + 1 of %d\n", window_count,
           samples_per_series);
    // The file's own numbers: a component's slip in metres is half of each.
    append_range(out, "slp35:", s35, Style::read, "");
    append_range(out, "slp125:", s125, Style::read, "");
    out += "             the file's values; each component's slip (m) is half\n";
    append_range(out, "slip:", slip, Style::table, " m");
    append_range(out, "rake:", rake, Style::table, " deg");
    append_final_slip(out, model);
    return out;
}

// Prints the problem's text, then the line with a caret when the problem's line lies within the
// text.
std::string describe_read_failure(const std::string& path, const ReadProblem& problem,
                                  std::string_view text) {
    std::string out = problem_text(path, problem) + "\n";
    const TextLines lines(text);
    if (problem.line >= 1 && problem.line <= lines.count()) {
        out += show_line(excerpt_of(lines.line(problem.line), problem.column), problem.line,
                         problem.column);
    }
    return out;
}

std::string moment_against_header(const FileFacts& facts, double computed_nm) {
    // Returns an empty string when the header states neither value, so the caller prints no line.
    if (!facts.header_moment_nm && !facts.header_mw) return {};
    std::string out = "header's";
    if (facts.header_moment_nm) append(out, " Mo %.6e N m", *facts.header_moment_nm);
    if (facts.header_mw)
        append(out, "%s Mw %.2f", facts.header_moment_nm ? "," : "", *facts.header_mw);
    // Mw alone gives the moment it stands for.
    const double stated = facts.header_moment_nm ? *facts.header_moment_nm
                                                 : std::pow(10.0, 1.5 * *facts.header_mw + 9.1);
    // With no computed moment (NaN) or a stated moment that is not positive, only the header's own
    // values are printed.
    if (std::isfinite(computed_nm) && stated > 0.0) {
        // The relative difference: computed 1.1e20 against stated 1.0e20 gives 0.1, printed as
        // "10.0 % above".
        const double share = computed_nm / stated - 1.0;
        // A difference under 0.05 % would print as 0.0 %, so it is worded as agreement instead.
        if (std::fabs(share) < 0.0005) {
            out += "; the computed M0 agrees with it";
        } else {
            append(out, "; the computed M0 is %.1f %% %s it", std::fabs(share) * 100.0,
                   share < 0.0 ? "below" : "above");
        }
        // Past header_tolerance, a remark on rigidity or area is added after the percentage.
        if (std::fabs(share) > header_tolerance) {
            out += " (more than 10 %: the authors' rigidity or area differ)";
        }
    }
    return out + "\n";
}

std::string describe_model(std::string_view path, const KinematicModel& model,
                           const FileFacts& facts) {
    const GridShape shape = model.shape();
    const FaultDescription& d = model.fault;
    std::string out = format("%.*s: read as %s\n", static_cast<int>(path.size()), path.data(),
                             facts.layout.c_str());
    append(out, "grid:        %d rows W x %d columns L, %lld subfaults\n", shape.nw, shape.nl,
           static_cast<long long>(shape.nw) * shape.nl);
    if (d.sample_interval_s) {
        append(out, "windows:     %d, every %g s, window 1 ending at %g s\n", model.windows(),
               *d.sample_interval_s, window_time_s(model, 1, *d.sample_interval_s));
    } else {
        append(out, "windows:     %d, without times\n", model.windows());
    }
    // The plane's five fields are dereferenced only when require reports nothing lacking for the
    // plane.
    if (!require(d, Needs{.plane = true})) {
        append(out,
               "plane:       strike %g deg, dip %g deg, subfaults %g km x %g km, top edge at %g "
               "km\n",
               *d.strike_deg, *d.dip_deg, *d.subfault_length_km, *d.subfault_width_km,
               *d.top_depth_km);
    }
    if (d.hypocentre_w && d.hypocentre_l) {
        append(out, "hypocentre:  W%d L%d", *d.hypocentre_w, *d.hypocentre_l);
        if (d.hypocentre_latitude_deg && d.hypocentre_longitude_deg) {
            append(out, ", its centre at %.5f N %.5f E", *d.hypocentre_latitude_deg,
                   *d.hypocentre_longitude_deg);
        }
        out += '\n';
    }
    // Rigidity is given as depth layers; one value is printed when the lowest and highest are
    // equal, and a range otherwise.
    if (d.rigidity_pa) {
        double low = INFINITY;
        double high = -INFINITY;
        for (const DepthLayer& layer : d.rigidity_pa->layers()) {
            low = std::min(low, layer.value);
            high = std::max(high, layer.value);
        }
        if (low == high) {
            append(out, "rigidity:    %g Pa\n", low);
        } else {
            append(out, "rigidity:    %g to %g Pa by depth\n", low, high);
        }
    }
    append_final_slip(out, model);
    // Stays NaN when the moment cannot be computed, which moment_against_header treats as having
    // nothing to compare.
    double computed = NAN;
    if (!require(d, Needs{.moment = true})) {
        const MomentSeries m =
            moment_series(model, moment_terms_of(d), d.sample_interval_s.value_or(NAN));
        computed = m.total_nm;
        append(out, "moment:      M0 %.6e N m, Mw %.2f\n", m.total_nm, m.mw);
    }
    const std::string header = moment_against_header(facts, computed);
    // Indented to line up with the values of the lines above.
    if (!header.empty()) out += "             " + header;
    for (const std::string& note : facts.notes)
        append(out, "note: %s\n", note.c_str());
    return out;
}

}  // namespace rate::inspect
