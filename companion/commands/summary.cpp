#include "commands/summary.hpp"

#include <cmath>
#include <vector>

#include "commands/delivery.hpp"
#include "commands/inputs.hpp"
#include "exports/summary_table.hpp"
#include "model/fault_quantities.hpp"
#include "model/text_format.hpp"
#include "model/window_statistics.hpp"

namespace rate::inspect {

void declare(CLI::App& command, SummaryOptions& options) {
    declare_file(command, options.input);
    declare_grid(command, options.input, true);
    command.add_flag("--csv", options.csv,
                     "one comma-separated row per window, the same columns in\n"
                     "every row and no total row");
    CLI::Option* rigidity =
        command
            .add_option_function<double>(
                "--rigidity", [&options](double pa) { options.rigidity_pa = pa; },
                "with --area, add each window's seismic moment\n"
                "M0 = rigidity * area * sum of slip (N m) and\n"
                "Mw = (2/3) (log10 M0 - 9.1)")
            ->type_name("PA")
            ->check(positive_number);
    CLI::Option* area =
        command
            .add_option_function<double>(
                "--area", [&options](double m2) { options.area_m2 = m2; }, "area of one subfault")
            ->type_name("M2")
            ->check(positive_number);
    rigidity->needs(area);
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
    const FaultLoad fault = load_fault(options.input, {.times = true, .moment = true});
    if (fault.refused) return exit_bad_usage;
    const std::optional<RateInput> read = read_rate_input(options.input, Warnings::about_the_model);
    if (!read || !say_warnings(options.input, *read)) return exit_bad_input;
    const KinematicModel model = model_of(*read, options.input, fault.description);

    std::optional<SummaryMoments> moments;
    if (options.rigidity_pa && options.area_m2) {
        // No sample interval: the times and rates stay NaN, and unshown.
        const MomentTerms terms =
            uniform_moment_terms(*options.rigidity_pa, *options.area_m2, model.shape().nw);
        moments = SummaryMoments{moment_series(model, terms, NAN), false,
                                 "rigidity " + format("%g", *options.rigidity_pa) +
                                     " Pa, subfault area " + format("%g", *options.area_m2) + " m2",
                                 moment_weighted_rake(model, terms)};
    } else if (fault.description) {
        const MomentTerms terms = moment_terms_of(model.fault);
        moments = SummaryMoments{moment_series(model, terms, model.fault.sample_interval_s.value()),
                                 true, "rigidity and subfault size of " + model.fault.source,
                                 moment_weighted_rake(model, terms)};
    }
    const std::vector<WindowStats> stats = window_stats(model);
    if (options.csv) return deliver_text("-", summary_csv(stats, moments));
    return deliver_text("-", summary_text(stats, total_stats(stats, model.rake1(1, 1)), moments,
                                          peak_final_slip(model)));
}

}  // namespace rate::inspect
