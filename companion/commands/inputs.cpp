/*
 * Turns FILE and --fault into what commands work on: a checked fault description, FILE's bytes, a
 * rate file read into a grid with its warnings, or a kinematic model from any format. Failures are
 * reported on standard error where they occur and yield nothing, and read_model_input turns them
 * into the status exit_bad_usage or exit_bad_input. The description is loaded before FILE is read.
 * For a rate file it becomes the model's fault whole. For FSP, SRF or NetCDF it only fills what
 * the file leaves empty, and it may move a hypocentre the reader only guessed.
 */
#include "commands/inputs.hpp"

#include <rate/rate_file_load.hpp>
#include <rate/whole_file.hpp>
#include <utility>

#include "check/check.hpp"
#include "commands/delivery.hpp"
#include "commands/modules.hpp"
#include "model/positions.hpp"
#include "model/text_format.hpp"
#include "read/fsp_reader.hpp"
#include "read/model_format.hpp"
#include "read/rate_file_model.hpp"
#include "read/srf_reader.hpp"

namespace rate::inspect {

namespace {

// What the file does not say, from the description.
void lend_missing(FaultDescription& to, const FaultDescription& from) {
    const auto lend = [](auto& mine, const auto& theirs) {
        // A field is filled only when the file left it empty and the description has it, so a
        // value the file states is never overwritten.
        if (!mine && theirs) mine = theirs;
    };
    lend(to.strike_deg, from.strike_deg);
    lend(to.dip_deg, from.dip_deg);
    lend(to.subfault_length_km, from.subfault_length_km);
    lend(to.subfault_width_km, from.subfault_width_km);
    lend(to.top_depth_km, from.top_depth_km);
    lend(to.sample_interval_s, from.sample_interval_s);
    lend(to.rigidity_pa, from.rigidity_pa);
    lend(to.vs_km_s, from.vs_km_s);
    lend(to.density_g_cm3, from.density_g_cm3);
    // The two indices, and below them the two coordinates, move as a pair: they are copied only
    // when the file gives neither, so a half-stated pair is never completed from the description.
    if (!to.hypocentre_w && !to.hypocentre_l) {
        to.hypocentre_w = from.hypocentre_w;
        to.hypocentre_l = from.hypocentre_l;
    }
    if (!to.hypocentre_latitude_deg && !to.hypocentre_longitude_deg) {
        to.hypocentre_latitude_deg = from.hypocentre_latitude_deg;
        to.hypocentre_longitude_deg = from.hypocentre_longitude_deg;
    }
}

// A hypocentre the file only guessed gives way to the description's: the
// cells keep their positions, another of them is named the hypocentre.
void take_hypocentre(FaultDescription& to, const FaultDescription& from, GridShape shape,
                     FileFacts& facts) {
    // A description without both indices leaves the file's guess standing.
    if (!from.hypocentre_w || !from.hypocentre_l) return;
    const std::int32_t w = *from.hypocentre_w;
    const std::int32_t l = *from.hypocentre_l;
    // Indices are 1-based; one outside the model's grid, such as W0 or an L beyond shape.nl, is
    // ignored without a report.
    if (w < 1 || w > shape.nw || l < 1 || l > shape.nl) return;
    // The new cell's latitude and longitude come from the geometry and the old hypocentre, which
    // is why this runs before the indices are overwritten.
    const SubfaultPosition p = subfault_position(to.geometry(), to.hypocentre(), l, w);
    to.hypocentre_w = w;
    to.hypocentre_l = l;
    to.hypocentre_latitude_deg = p.latitude_deg;
    to.hypocentre_longitude_deg = p.longitude_deg;
    facts.notes.push_back(format("the hypocentre W%d L%d from %s", w, l, from.source.c_str()));
}

}  // namespace

// Without --fault there is nothing to load and nothing refused.
FaultLoad load_fault(InputOptions& input, Needs needs) {
    if (!input.fault) return {};
    ParsedFault parsed = load_fault_description(*input.fault);
    std::optional<FaultError> error = parsed.error;
    // The checks run in order (parse, needs, grid), and only the first error is reported.
    if (!error) error = require(*parsed.description, needs);
    // Without --grid, the description's rows and columns become input.grid here, which is why
    // input is taken by non-const reference.
    if (!error) error = settle_grid(*parsed.description, input.grid_given, input.grid);
    if (error) {
        // refused lets callers stop with bad usage, which differs from a run without --fault.
        report(error->message);
        return {std::nullopt, true};
    }
    return {std::move(parsed.description), false};
}

std::optional<WholeFile> read_input_file(const InputOptions& input) {
    WholeFile file = read_whole_file(input.file);
    if (!file.ok()) {
        // The read error goes through the same describer as a load failure, with only the file
        // error filled in.
        report(describe_failure(input.file.c_str(), LoadResult{file.error, {}}, input.grid, {}));
        return std::nullopt;
    }
    return file;
}

ModelFormat input_format(const InputOptions& input, const WholeFile& file) {
    // An explicit --input-format overrides detection from the content.
    return input.input_format ? *input.input_format : detect_model_format(file.text());
}

std::optional<RateInput> read_rate_input(const InputOptions& input, Warnings about) {
    std::optional<WholeFile> file = read_input_file(input);
    if (!file) return std::nullopt;
    return judge_rate_input(std::move(*file), input, about);
}

std::optional<RateInput> judge_rate_input(WholeFile file, const InputOptions& input,
                                          Warnings about) {
    const GridShape shape = input.grid;
    // allocate yields nothing when the grid cannot be held, so an oversized --grid is reported
    // instead of ending the process.
    std::optional<Grid> grid = Grid::allocate(shape);
    if (!grid) {
        // The estimate is 16 bytes times the element count: for example 5e7 elements give 8e8
        // bytes, printed by %.3g as 0.8 GB.
        const double bytes = 8.0 * 2.0 *
                             (static_cast<double>(series_elements(shape)) +
                              static_cast<double>(record_elements(shape)));
        report(format("rate-inspect: cannot hold a grid of %d x %d (%.3g GB) in memory", shape.nw,
                      shape.nl, bytes / 1e9));
        return std::nullopt;
    }
    // read_watching fills the grid and keeps a record of the read, which find_warnings uses below
    // alongside the text.
    const WatchedRead read = read_watching(file.text(), *grid);
    if (!read.result.ok()) {
        report(
            describe_failure(input.file.c_str(), LoadResult{0, read.result}, shape, file.text()));
        return std::nullopt;
    }
    RateInput in{std::move(file), std::move(*grid), {}};
    // The text is taken from in.file because file was moved into it. about_the_tables widens the
    // checks to the converter's tables, as check and convert need.
    in.warnings =
        find_warnings(in.file.text(), in.grid, read.record, about == Warnings::about_the_tables);
    return in;
}

bool say_warnings(const InputOptions& input, const RateInput& read) {
    return say_warnings(input, render_warnings(input.file, read.file.text(), read.warnings),
                        read.warnings.size());
}

bool say_warnings(const InputOptions& input, const std::string& rendered, std::size_t count) {
    // --quiet hides the warnings but not the --strict refusal below.
    if (!input.quiet) report(rendered);
    // Without --strict, or with no warnings, the command may write; under --strict two warnings,
    // for example, report "2 warnings, which --strict counts as errors" and return false.
    if (!input.strict || count == 0) return true;
    report("rate-inspect: " + std::to_string(count) + (count == 1 ? " warning" : " warnings") +
           ", which --strict counts as errors");
    return false;
}

KinematicModel model_of(const RateInput& read, const InputOptions& input,
                        const std::optional<FaultDescription>& fault) {
    KinematicModel model = rate_file_model(read.grid, input.file);
    // A description replaces the model's fault whole, unlike exchange files, which only borrow
    // what they lack.
    if (fault) model.fault = *fault;
    return model;
}

std::optional<ModelRead> read_exchange_file(const WholeFile& file, ModelFormat format,
                                            const InputOptions& input) {
    switch (format) {
        case ModelFormat::fsp:
            return read_fsp(file.text(), input.file);
        case ModelFormat::srf:
            return read_srf(file.text(), input.file, input.grid);
        case ModelFormat::netcdf: {
            // NetCDF reading is in a loadable module; when it cannot be loaded, netcdf_module has
            // already said why.
            const NetcdfModule* netcdf = netcdf_module();
            if (netcdf == nullptr) return std::nullopt;
            return netcdf->read(file.text(), input.file);
        }
        // A rate file is not an exchange format and yields nothing here, without a report.
        case ModelFormat::rate:
            break;
    }
    return std::nullopt;
}

ModelLoad read_model_input(InputOptions& input, Needs needs) {
    // The description first, whatever the file: a mistake in it is bad usage.
    const FaultLoad fault = load_fault(input, {});
    // A refused description ends the command with bad usage before FILE is read.
    if (fault.refused) return {std::nullopt, exit_bad_usage};
    return read_model_input(input, needs, fault.description);
}

ModelLoad read_model_input(const InputOptions& input, Needs needs,
                           const std::optional<FaultDescription>& description) {
    std::optional<WholeFile> file = read_input_file(input);
    if (!file) return {std::nullopt, exit_bad_input};
    const ModelFormat file_format = input_format(input, *file);
    // A rate file carries no fault of its own, so needs are checked against the description alone,
    // and not at all without one.
    if (file_format == ModelFormat::rate) {
        if (description) {
            if (const std::optional<FaultError> missing = require(*description, needs)) {
                report(missing->message);
                return {std::nullopt, exit_bad_usage};
            }
        }
        const std::optional<RateInput> read =
            judge_rate_input(std::move(*file), input, Warnings::about_the_model);
        if (!read) return {std::nullopt, exit_bad_input};
        std::string warnings = render_warnings(input.file, read->file.text(), read->warnings);
        // Under --strict the warnings refuse the file as bad input; otherwise the rendered text
        // travels in the result even when --quiet kept it off standard error.
        if (!say_warnings(input, warnings, read->warnings.size()))
            return {std::nullopt, exit_bad_input};
        FileFacts facts;
        facts.layout = "rate file";
        return {ModelInput{model_of(*read, input, description), std::move(facts),
                           std::move(warnings), read->warnings.size()},
                0};
    }
    std::optional<ModelRead> read = read_exchange_file(*file, file_format, input);
    if (!read) return {std::nullopt, exit_bad_input};
    // The file was read but is broken: the reader's problem is reported with the file's text for
    // context.
    if (read->problem) {
        report(describe_read_failure(input.file, *read->problem, file->text()));
        return {std::nullopt, exit_bad_input};
    }
    KinematicModel& model = *read->model;
    // An explicit --grid must match the grid the file states; it never reshapes an exchange file,
    // and a mismatch is bad usage.
    if (input.grid_given && !(input.grid == model.shape())) {
        report(format("rate-inspect: --grid %s disagrees with %s, whose grid is %s",
                      grid_text(input.grid).c_str(), input.file.c_str(),
                      grid_text(model.shape()).c_str()));
        return {std::nullopt, exit_bad_usage};
    }
    if (description) {
        // The description's rows and columns are compared only when it stated them.
        if (description->grid_stated && !(description->grid == model.shape())) {
            report(format("%s: rows and columns %s disagree with %s, whose grid is %s",
                          description->source.c_str(), grid_text(description->grid).c_str(),
                          input.file.c_str(), grid_text(model.shape()).c_str()));
            return {std::nullopt, exit_bad_usage};
        }
        // Values the file holds win, and the description fills only the gaps.
        lend_missing(model.fault, *description);
        // Only a hypocentre the reader marked as guessed yields to the description's indices.
        if (read->facts.hypocentre_guessed)
            take_hypocentre(model.fault, *description, model.shape(), read->facts);
    }
    if (const std::optional<FaultError> missing = require(model.fault, needs)) {
        // Needs are judged on the merged fault; the --fault hint is added only without a
        // description, since with one both sources lacked the value.
        report(missing->message + (description ? ""
                                               : "; the file does not say it: give it with "
                                                 "--fault F.toml"));
        return {std::nullopt, exit_bad_usage};
    }
    // Exchange files carry no rate-file warnings, hence empty text and a count of 0.
    return {ModelInput{std::move(model), std::move(read->facts), {}, 0}, 0};
}

}  // namespace rate::inspect
