#include "commands/summary.hpp"

#include <cmath>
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
    declare_file(command, options.input);
    declare_input_format(command, options.input);
    declare_grid(command, options.input, true);
    command.add_flag("--csv", options.csv,
                     "one comma-separated row per window, the same columns in\n"
                     "every row and no total row");
    CLI::Option* rigidity =
        command
            .add_option_function<double>(
                "--rigidity", [&options](double pa) { options.rigidity_pa = pa; },
                "add each window's seismic moment\n"
                "M0 = rigidity * area * sum of slip (N m) and\n"
                "Mw = (2/3) (log10 M0 - 9.1); a rate file needs\n"
                "--area too, FSP and SRF give their subfaults' size")
            ->type_name("PA")
            ->check(positive_number);
    CLI::Option* area =
        command
            .add_option_function<double>(
                "--area", [&options](double m2) { options.area_m2 = m2; }, "area of one subfault")
            ->type_name("M2")
            ->check(positive_number);
    area->needs(rigidity);
    CLI::Option* fault = declare_fault(command, options.input,
                                       "the fault description (TOML): its rigidity, by depth\n"
                                       "or not, subfault size and sample interval give the\n"
                                       "moments and times; it holds the rock and the sizes,\n"
                                       "so it goes without --rigidity and --area");
    fault->excludes(rigidity);
    fault->excludes(area);
}

std::optional<std::string> settle(SummaryOptions& /*options*/, const CLI::App& /*command*/) {
    return std::nullopt;
}

int run(SummaryOptions options) {
    const Needs needs = options.input.fault ? Needs{.times = true, .moment = true} : Needs{};
    const ModelLoad load = read_model_input(options.input, needs);
    if (!load.input) return load.status;
    const KinematicModel& model = load.input->model;
    const FileFacts& facts = load.input->facts;
    const std::optional<double> dt = model.fault.sample_interval_s;

    std::optional<SummaryMoments> moments;
    if (options.rigidity_pa) {
        std::optional<double> area = options.area_m2;
        if (!area && model.fault.subfault_length_km && model.fault.subfault_width_km) {
            area =
                subfault_area_m2(*model.fault.subfault_length_km, *model.fault.subfault_width_km);
        }
        if (!area) {
            report("rate-inspect: --rigidity needs --area M2: " + options.input.file +
                   " does not give its subfaults' size");
            return exit_bad_usage;
        }
        // Without a sample interval the times and rates stay NaN, and unshown.
        const MomentTerms terms =
            uniform_moment_terms(*options.rigidity_pa, *area, model.shape().nw);
        moments = SummaryMoments{moment_series(model, terms, dt.value_or(NAN)), dt.has_value(),
                                 "rigidity " + format("%g", *options.rigidity_pa) +
                                     " Pa, subfault area " + format("%g", *area) + " m2",
                                 moment_weighted_rake(model, terms)};
    } else if (!require(model.fault, Needs{.moment = true})) {
        const MomentTerms terms = moment_terms_of(model.fault);
        moments = SummaryMoments{moment_series(model, terms, dt.value_or(NAN)), dt.has_value(),
                                 "rigidity and subfault size of " + model.fault.source,
                                 moment_weighted_rake(model, terms)};
    }
    const std::vector<WindowStats> stats = window_stats(model);
    if (options.csv) return deliver_text("-", summary_csv(stats, moments));
    std::string text =
        summary_text(stats, total_stats(stats, model.rake1(1, 1)), moments, peak_final_slip(model));
    // Papers compute their moments with rigidities of their own.
    text += moment_against_header(facts, moments ? moments->series.total_nm : NAN);
    return deliver_text("-", text);
}

}  // namespace rate::inspect
