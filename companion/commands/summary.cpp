/*
 * Prints per-window statistics for one or more model files on standard output, as text or CSV.
 * Moments come from --rigidity, with --area or the file's subfault size, or else from the fault's
 * own moment keys. run loads the description once and calls summarise for each file, keeping the
 * worst status. The shared first flag makes the CSV header appear once and puts a blank line
 * between text blocks.
 */
#include "commands/summary.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "check/check.hpp"
#include "commands/delivery.hpp"
#include "commands/inputs.hpp"
#include "exports/summary_table.hpp"
#include "model/fault_quantities.hpp"
#include "model/text_format.hpp"
#include "model/window_statistics.hpp"

namespace rate::inspect {

void declare(CLI::App& command, SummaryOptions& options) {
    declare_files(command, options.input, options.files);
    declare_input_format(command, options.input);
    declare_grid(command, options.input, true);
    command.add_flag("--csv", options.csv,
                     "one comma-separated row per window, the same columns in\n"
                     "every row and no total row");
    command
        .add_option_function<double>(
            "--rigidity", [&options](double pa) { options.rigidity_pa = pa; },
            "add each window's seismic moment\n"
            "M0 = rigidity * area * sum of slip (N m) and\n"
            "Mw = (2/3) (log10 M0 - 9.1); a rate file needs\n"
            "--area too, FSP and SRF give their subfaults' size")
        ->type_name("PA")
        ->check(positive_number);
    command
        .add_option_function<double>(
            "--area", [&options](double m2) { options.area_m2 = m2; }, "area of one subfault")
        ->type_name("M2")
        ->check(positive_number);
    declare_fault(command, options.input,
                  "the fault description (TOML): its rigidity, by depth\n"
                  "or not, subfault size and sample interval give the\n"
                  "moments and times; it holds the rock and the sizes,\n"
                  "so it goes without --rigidity and --area");
}

// One fault at a time: a description, or a one-layer fault; the area
// may come from FILE, which run() finds out.
std::optional<std::string> settle(SummaryOptions& options, const CLI::App& /*command*/) {
    // --rigidity is named when both are given; --fault with only --area gives "--area excludes
    // --fault: …".
    if (options.input.fault && (options.rigidity_pa || options.area_m2)) {
        return std::string(options.rigidity_pa ? "--rigidity" : "--area") +
               " excludes --fault: the description holds the rock and the subfaults' size";
    }
    if (options.area_m2 && !options.rigidity_pa) return "--area requires --rigidity";
    return std::nullopt;
}

namespace {

// A field of CSV: quoted where it holds a comma, a quote or a line end.
std::string csv_field(const std::string& text) {
    // Only fields holding a comma, quote, CR or LF are quoted; inner quotes are doubled, so say
    // "x" becomes "say ""x""".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

// `csv` with a first column naming `file`; the header once.
std::string with_file_column(const std::string& csv, const std::string& file, bool header) {
    std::string out;
    const std::string field = csv_field(file) + ",";
    // Splits on '\n'; a last row without one is taken whole through npos, and a trailing newline
    // adds no empty row. For example, csv "w,slip\n1,0.2\n" with file a.rate and header gives
    // "file,w,slip\na.rate,1,0.2\n".
    for (std::size_t at = 0, line = 0; at < csv.size(); ++line) {
        const std::size_t end = csv.find('\n', at);
        const std::string row = csv.substr(at, end - at);
        if (line == 0) {
            if (header) out += "file," + row + "\n";
        } else {
            out += field + row + "\n";
        }
        at = end == std::string::npos ? csv.size() : end + 1;
    }
    return out;
}

// `first`: nothing was written before; set false once something is.
int summarise(const SummaryOptions& options, const InputOptions& input,
              const std::optional<FaultDescription>& fault, bool several, bool& first) {
    // With a description, its times and moment must be present; without one, nothing is required.
    const Needs needs = fault ? Needs{.times = true, .moment = true} : Needs{};
    InputOptions in = input;
    const ModelLoad load = read_model_input(in, needs, fault);
    if (!load.input) return load.status;
    const KinematicModel& model = load.input->model;

    std::optional<SummaryMoments> moments;
    if (options.rigidity_pa) {
        std::optional<double> area = options.area_m2;
        // --area wins; otherwise the area comes from the file's subfault length and width when
        // both are known.
        if (!area && model.fault.subfault_length_km && model.fault.subfault_width_km) {
            area =
                subfault_area_m2(*model.fault.subfault_length_km, *model.fault.subfault_width_km);
        }
        // Bad usage for this file only; run goes on with the remaining files and keeps the worst
        // status.
        if (!area) {
            report("rate-inspect: --rigidity needs --area M2: " + input.file +
                   " does not give its subfaults' size");
            return exit_bad_usage;
        }
        moments =
            moments_on(model, uniform_moment_terms(*options.rigidity_pa, *area, model.shape().nw),
                       "rigidity " + format("%g", *options.rigidity_pa) + " Pa, subfault area " +
                           format("%g", *area) + " m2");
    } else if (!require(model.fault, Needs{.moment = true})) {
        moments = fault_moments(model);
    }
    const std::vector<WindowStats> stats = window_stats(model);
    if (options.csv) {
        const std::string csv = summary_csv(stats, moments);
        // Returns the old value and clears it: the header goes with the first file that reaches
        // here, even when earlier files failed.
        const bool header = std::exchange(first, false);
        return deliver_text("-", several ? with_file_column(csv, input.file, header) : csv);
    }
    std::string text =
        summary_text(stats, total_stats(stats, model.rake1(1, 1)), moments, peak_final_slip(model));
    // Papers compute their moments with rigidities of their own.
    text += moment_against_header(load.input->facts, moments ? moments->series.total_nm : NAN);
    // Every block after the first written one is preceded by a blank line.
    const bool separate = !std::exchange(first, false);
    return deliver_text("-", several ? (separate ? "\n" : "") + input.file + ":\n" + text : text);
}

}  // namespace

// One fault for every file; the status is the worst.
int run(SummaryOptions options) {
    // Read once: a mistake in it is bad usage, whatever the files.
    const FaultLoad fault = load_fault(options.input, {});
    if (fault.refused) return exit_bad_usage;
    const std::vector<std::string> files = files_or_default(options.input, options.files);
    int worst = 0;
    bool first = true;
    for (const std::string& file : files) {
        InputOptions one = options.input;
        one.file = file;
        // Exit codes are compared numerically, so the largest one any file returned is the run's
        // status.
        worst =
            std::max(worst, summarise(options, one, fault.description, files.size() > 1, first));
    }
    return worst;
}

}  // namespace rate::inspect
