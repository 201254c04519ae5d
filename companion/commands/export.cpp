/*
 * Wires the export command. --format picks one of four writers, and OUT defaults to FILE's name,
 * without its folder and extension, plus that format's extension. The SRF-only options are refused
 * with any other format. run reads the model, asking for the fault quantities' needs when a
 * description is given or the format must place its subfaults. It computes those quantities when
 * the description meets them, then hands the model, the quantities and the SRF layout to the
 * chosen writer through deliver.
 */
#include "commands/export.hpp"

#include <filesystem>
#include <vector>

#include "commands/delivery.hpp"
#include "commands/inputs.hpp"
#include "commands/modules.hpp"
#include "exports/fsp_export.hpp"
#include "exports/tidy_csv.hpp"
#include "model/fault_quantities.hpp"

namespace rate::inspect {

namespace {

// One row per format: the --format text, its enum and OUT's default extension.
struct FormatName {
    const char* name;
    ExportFormat format;
    const char* extension;  // of the default OUT
};
constexpr FormatName formats[] = {
    {"csv", ExportFormat::csv, ".csv"},
    {"netcdf", ExportFormat::netcdf, ".nc"},
    {"srf", ExportFormat::srf, ".srf"},
    {"fsp", ExportFormat::fsp, ".fsp"},
};

// A format missing from the table falls back to the first row, csv.
const FormatName& name_of(ExportFormat format) {
    for (const FormatName& f : formats) {
        if (f.format == format) return f;
    }
    return formats[0];
}

// Refuses before the --format callback runs, so that callback always finds its row.
const CLI::Validator format_form(
    [](std::string& text) {
        for (const FormatName& f : formats) {
            if (text == f.name) return std::string();
        }
        return "needs one of csv, netcdf, srf, fsp, not '" + text + "'";
    },
    "");

const CLI::Validator srf_version_form(
    [](std::string& text) {
        return text == "1.0" || text == "2.0" ? std::string()
                                              : "needs 1.0 or 2.0, not '" + text + "'";
    },
    "");

// The list of names grows as the loop goes. A match returns early, and a refusal lists every
// target's name, separated by commas.
const CLI::Validator srf_target_form(
    [](std::string& text) {
        std::string names;
        for (const SrfTarget& t : srf_targets) {
            if (text == t.name) return std::string();
            names += names.empty() ? "" : ", ";
            names += t.name;
        }
        return "needs one of " + names + ", not '" + text + "'";
    },
    "");

// The options for SRF alone.
constexpr const char* srf_option_names[] = {"--for", "--one-component", "--srf-version",
                                            "--no-plane"};

}  // namespace

void declare(CLI::App& command, ExportOptions& options) {
    declare_file(command, options.input);
    declare_input_format(command, options.input);
    command
        .add_option_function<std::string>(
            "--format",
            [&options](const std::string& text) {
                for (const FormatName& f : formats) {
                    if (text == f.name) options.format = f.format;
                }
            },
            "what to write")
        ->type_name("csv|netcdf|srf|fsp")
        ->required()
        ->check(format_form);
    declare_output(command, options.output,
                   "where to write it, - for standard output; when not\n"
                   "given, FILE's name without its folder and extension,\n"
                   "with .csv, .nc, .srf or .fsp");
    declare_fault(command, options.input,
                  "the fault description (TOML): where the fault lies, its\n"
                  "sample interval and rigidity");
    declare_grid(command, options.input, true);
    // --for replaces options.srf with the target's whole layout; srf_target_form lets only a known
    // name through.
    CLI::Option* target = command
                              .add_option_function<std::string>(
                                  "--for",
                                  [&options](const std::string& text) {
                                      for (const SrfTarget& t : srf_targets) {
                                          if (text == t.name) options.srf = t.layout;
                                      }
                                  },
                                  "srf: the layout that READER takes: generic (the\n"
                                  "default, the format as defined), seissol (rconv),\n"
                                  "faultplane (SeisSol's and rapid-earthquake-dynamics'\n"
                                  "kinematic models), instaseis; README.md says what each\n"
                                  "was run with")
                              ->type_name("READER")
                              ->check(srf_target_form);
    // Each switch changes one field of options.srf in place, on top of whatever layout it holds
    // when --for is absent.
    const std::vector<CLI::Option*> switches{
        command.add_flag_callback(
            "--one-component", [&options] { options.srf.slip = SrfSlip::one_component; },
            "srf: one slip component per point, along its final\n"
            "rake"),
        command
            .add_option_function<std::string>(
                "--srf-version",
                [&options](const std::string& text) {
                    // Only 1.0 and 2.0 pass the check, so anything but 1.0 is 2.0.
                    options.srf.version = text == "1.0" ? SrfVersion::v1_0 : SrfVersion::v2_0;
                },
                "srf: 1.0 ends a point's first line after DT,\n"
                "without VS and DEN")
            ->type_name("1.0|2.0")
            ->default_str("2.0")
            ->check(srf_version_form),
        command.add_flag_callback(
            "--no-plane", [&options] { options.srf.plane = SrfPlane::none; },
            "srf: leave out the optional PLANE block"),
    };
    // A target is a whole layout: switches would change it behind its name.
    for (CLI::Option* s : switches)
        target->excludes(s);
}

// Every SRF option is looked up by name, so each must have been declared. One given with another
// format is refused: --no-plane with --format csv gives "--no-plane: only with --format srf, not
// csv". Then an unnamed OUT is worked out: FILE "runs/rateA.dat" with --format netcdf gives
// "rateA.nc" in the current folder.
std::optional<std::string> settle(ExportOptions& options, const CLI::App& command) {
    const FormatName& format = name_of(options.format);
    if (options.format != ExportFormat::srf) {
        for (const char* name : srf_option_names) {
            if (command.get_option(name)->count() > 0) {
                return std::string(name) + ": only with --format srf, not " + format.name;
            }
        }
    }
    // by_default is taken before output is filled in, and it sets the wording of replaces_input.
    const bool by_default = options.output.empty();
    if (by_default) {
        options.output =
            std::filesystem::path(options.input.file).stem().string() + format.extension;
    }
    return replaces_input(options.input, options.output, by_default);
}

int run(ExportOptions options) {
    // An FSP or SRF file places its subfaults itself; a rate file needs a
    // description for SRF and FSP, and gains positions, times and moments
    // with one for CSV and NetCDF.
    const bool placed_needed =
        options.format == ExportFormat::srf || options.format == ExportFormat::fsp;
    // Without a description, and with csv or netcdf, the model is read with no needs at all.
    const Needs needs = options.input.fault || placed_needed ? fault_quantities_needs : Needs{};
    ModelLoad load = read_model_input(options.input, needs);
    if (!load.input) return load.status;
    const KinematicModel& model = load.input->model;
    std::optional<FaultQuantities> quantities;
    // quantities are computed only when require tests false for fault_quantities_needs; otherwise
    // placed is null, and csv and netcdf are handed it as it is.
    if (!require(model.fault, fault_quantities_needs)) quantities = fault_quantities(model);
    const FaultQuantities* placed = quantities ? &*quantities : nullptr;
    // SRF and FSP cannot be written without them; this is a usage error with exit status 2.
    if (placed_needed && placed == nullptr) {
        report(std::string("rate-inspect: --format ") + name_of(options.format).name +
               " needs --fault F.toml, the fault description that places each subfault");
        return exit_bad_usage;
    }
    const NetcdfModule* netcdf = nullptr;
    // The NetCDF module is sought only for that format; without it the run exits with 1.
    if (options.format == ExportFormat::netcdf && (netcdf = netcdf_module()) == nullptr) {
        return exit_bad_input;
    }

    if (options.format == ExportFormat::srf) {
        // placed is known to be set here, and the SRF notes reach standard error before OUT is
        // written.
        for (const std::string& note : srf_notes(model, *placed, options.srf))
            report(note);
    }
    return deliver(options.output, [&](ReplacedFile& out) {
        switch (options.format) {
            case ExportFormat::csv:
                return write_tidy_csv(model, placed, out);
            case ExportFormat::netcdf:
                return netcdf->write(model, placed, out);
            case ExportFormat::srf:
                return write_srf(model, *placed, options.srf, out);
            case ExportFormat::fsp:
                return write_fsp(model, *placed, out);
        }
        // Reached only by a format value outside the four cases.
        return Outcome::failed("no such format");
    });
}

}  // namespace rate::inspect
