/*
 * Wires the compare command, which holds one InputOptions per model. A and B each get --grid,
 * --fault and --input-format, B's with the -b suffix, while --strict and --quiet are declared
 * once, on A, and copied to B in settle. settle also lends A's fault and grid to B and refuses
 * clashing options before anything is read. run reads A then B and writes the table to standard
 * output. It then draws each picture asked for through the figures module, keeping the worst
 * status.
 */
#include "commands/compare.hpp"

#include <algorithm>
#include <utility>

#include "commands/delivery.hpp"
#include "commands/inputs.hpp"
#include "commands/modules.hpp"
#include "commands/picture_options.hpp"
#include "exports/comparison_table.hpp"
#include "figures/figure_format.hpp"
#include "model/comparison.hpp"
#include "model/fault_quantities.hpp"
#include "read/model_format.hpp"

namespace rate::inspect {

namespace {

// "--grid" and "--grid-b" alike.
void declare_model_options(CLI::App& command, InputOptions& input, const std::string& suffix,
                           const std::string& which) {
    // An empty suffix marks A, whose help also says that B takes its values.
    const std::string grid_help = "rows W by columns L of " + which +
                                  " where it is a rate file (or\nan SRF without PLANE)" +
                                  (suffix.empty() ? "; B's too\nunless --grid-b" : "");
    declare_grid_as(command, input, "--grid" + suffix, grid_help);
    declare_fault_as(command, input, "--fault" + suffix,
                     "the fault description (TOML) that " + which +
                         " borrows what it\ndoes not say itself from" +
                         (suffix.empty() ? "; B's too unless --fault-b" : ""));
    declare_input_format_as(command, input, "--input-format" + suffix,
                            which + "'s format when its content does not show it");
}

// What the model's fault lends its pictures, each part where it is known.
PictureFault picture_fault(const FaultDescription& d) {
    // Geometry and moment are filled only when require(d, ...) tests false for their needs; the
    // hypocentre needs both coordinates.
    PictureFault f;
    if (!require(d, Needs{.plane = true})) f.geometry = d.geometry();
    if (d.hypocentre_w && d.hypocentre_l) f.hypocentre = {*d.hypocentre_w, *d.hypocentre_l};
    f.sample_interval_s = d.sample_interval_s;
    if (!require(d, Needs{.moment = true})) f.moment = moment_terms_of(d);
    return f;
}

// No OUT means no picture. Otherwise its extension must name a format, so "slip.jpg" is refused
// with the accepted extensions listed.
std::optional<std::string> picture_refused(const std::string& option, const std::string& out) {
    if (out.empty() || figure_format_for(out)) return std::nullopt;
    return option + ": '" + out +
           "' needs the extension .svg, .pdf or .png, which chooses the format";
}

}  // namespace

// A and B are required positionals; --strict and --quiet write A's fields only.
void declare(CLI::App& command, CompareOptions& options) {
    command.add_option("A", options.a.file, "the first model: a rate file, FSP, SRF or NetCDF")
        ->required()
        ->type_name("")
        ->check(file_name);
    command.add_option("B", options.b.file, "the second model, compared with A")
        ->required()
        ->type_name("")
        ->check(file_name);
    command.add_flag("--csv", options.csv,
                     "the table as CSV: quantity,unit,a,b,b_minus_a, every\n"
                     "number in full");
    command
        .add_option("--moment-rate", options.moment_rate_output,
                    "draw the two moment-rate functions overlaid into\n"
                    "OUT (.svg, .pdf or .png)")
        ->type_name("OUT")
        ->check(file_name);
    command
        .add_option("--final-slip", options.final_slip_output,
                    "draw the final slips side by side on one scale and\n"
                    "one km frame, hypocentres aligned, and B - A where\n"
                    "they share a grid, into OUT")
        ->type_name("OUT")
        ->check(file_name);
    declare_style(command, options.style);
    declare_model_options(command, options.a, "", "A");
    declare_model_options(command, options.b, "-b", "B");
    command.add_flag("--strict", options.a.strict,
                     "exit with 1 when a rate file gives any warning");
    command.add_flag("--quiet", options.a.quiet, "do not show the rate files' warnings");
}

// The borrowing comes first, so B's replaces_input test below also sees a fault it took from A.
// grid_given goes with the grid, so A's --grid counts as given for B too. The extension checks
// come before the replacement checks, and an empty OUT passes both.
std::optional<std::string> settle(CompareOptions& options, const CLI::App& /*command*/) {
    if (!options.b.fault) options.b.fault = options.a.fault;
    if (!options.b.grid_given) {
        options.b.grid = options.a.grid;
        options.b.grid_given = options.a.grid_given;
    }
    options.b.strict = options.a.strict;
    options.b.quiet = options.a.quiet;
    if (options.a.file == "-" && options.b.file == "-") {
        return std::string("A and B cannot both be standard input");
    }
    if (auto why = picture_refused("--moment-rate", options.moment_rate_output)) return why;
    if (auto why = picture_refused("--final-slip", options.final_slip_output)) return why;
    for (const std::string* out : {&options.moment_rate_output, &options.final_slip_output}) {
        if (auto why = replaces_input(options.a, *out, false)) return why;
        if (auto why = replaces_input(options.b, *out, false)) return why;
    }
    return std::nullopt;
}

int run(CompareOptions options) {
    // A failing A returns its status before B is read; both reads pass empty Needs.
    ModelLoad a = read_model_input(options.a, {});
    if (!a.input) return a.status;
    ModelLoad b = read_model_input(options.b, {});
    if (!b.input) return b.status;
    const auto compared = [](const ModelInput& in, const std::string& name) {
        return ComparedModel{name, in.facts.layout, model_figures(in.model)};
    };
    const ComparedModel ca = compared(*a.input, options.a.file);
    const ComparedModel cb = compared(*b.input, options.b.file);
    std::optional<SlipAgreement> agreement;
    // The slip agreement is computed only for two models on one grid.
    if (share_grid(a.input->model, b.input->model)) {
        agreement = slip_agreement(a.input->model, b.input->model);
    }
    const std::vector<ComparisonRow> rows = comparison_rows(ca, cb, agreement);
    // The table always goes to standard output, as CSV or as text.
    int status =
        deliver_text("-", options.csv ? comparison_csv(rows) : comparison_text(ca, cb, rows));
    if (options.moment_rate_output.empty() && options.final_slip_output.empty()) return status;
    const FiguresModule* figures = figures_module();
    // Without the figures module the run ends with 1, though the table is already written.
    if (figures == nullptr) return exit_bad_input;
    const PictureFault fa = picture_fault(a.input->model.fault);
    const PictureFault fb = picture_fault(b.input->model.fault);
    for (const auto& [out, kind] :
         {std::pair{&options.moment_rate_output, ComparePicture::moment_rate},
          std::pair{&options.final_slip_output, ComparePicture::final_slip}}) {
        if (out->empty()) continue;
        const ComparePicture picture = kind;  // a lambda cannot capture a binding in C++20
        // settle refused any OUT whose extension names no format, so the optional holds a value
        // here.
        const FigureFormat format = *figure_format_for(*out);
        // std::max keeps a 1 once any picture fails, and the next picture is still drawn.
        status = std::max(status, deliver(*out, [&](ReplacedFile& file) {
                              return figures->draw_comparison(picture, a.input->model, fa,
                                                              b.input->model, fb, options.style,
                                                              format, file);
                          }));
    }
    figures->release_font_caches();  // the process ends next
    return status;
}

}  // namespace rate::inspect
