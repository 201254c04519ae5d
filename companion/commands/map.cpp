/*
 * Runs the map command. It loads the fault description first, refuses a grid no layout can print,
 * then reads FILE needing positions. The map module checks the plan before drawing into the output
 * through deliver. Once the module has been asked to check, its font caches are released on the
 * way out, after a refusal as after drawing.
 */
#include "commands/map.hpp"

#include "commands/delivery.hpp"
#include "commands/inputs.hpp"
#include "commands/modules.hpp"

namespace rate::inspect {

void declare(CLI::App& command, MapOptions& options) {
    declare_picture(command, options.picture);
    declare_scale_top(command, "--max", options.max_m,
                      "top of the colour scale (m); slip above it is drawn in\n"
                      "the top colour and counted in the caption");
}

std::optional<std::string> settle(MapOptions& options, const CLI::App& command) {
    // A rate file says nothing of where it lies; an FSP or SRF does, which
    // run() finds out once the file is read.
    if (command.get_option("--fault")->count() == 0 &&
        options.picture.input.input_format == ModelFormat::rate)
        return "map needs --fault: where the fault lies on the Earth";
    return settle_picture(options.picture, command);
}

int run(MapOptions options) {
    PictureOptions& picture = options.picture;
    // Loaded with no needs so that only its own mistakes count as bad usage here; positions are
    // demanded later of the model, which an FSP or SRF may supply itself.
    const FaultLoad loaded = load_fault(picture.input, {});
    if (loaded.refused) return exit_bad_usage;
    // Refused before the file is read: no layout can print such a grid.
    if (const auto problem = grid_print_problem(picture.input.grid, picture.style)) {
        report("rate-inspect: " + *problem);
        return exit_bad_input;
    }
    const ModelLoad load =
        read_model_input(picture.input, Needs{.positions = true}, loaded.description);
    if (!load.input) return load.status;
    const KinematicModel& model = load.input->model;
    // Reached for a rate file without --fault whose format was detected rather than named: settle
    // only refuses when --input-format says rate, and read_model_input checks a rate file's needs
    // only against a description.
    if (const std::optional<FaultError> missing = require(model.fault, Needs{.positions = true})) {
        report("rate-inspect: map needs --fault: where the fault lies on the Earth");
        return exit_bad_usage;
    }
    const MapFault fault{model.fault.geometry(), model.fault.hypocentre()};
    const MapModule* maps = map_module();
    if (maps == nullptr) return exit_bad_input;
    // The plan is checked before deliver is called, so a refusal reports and returns without
    // writing anything.
    const Outcome planned = maps->check(model, fault, options.max_m, picture.style, picture.format);
    if (!planned.ok()) {
        maps->release_font_caches();
        report("rate-inspect: " + planned.why());
        return exit_bad_input;
    }
    const int status = deliver(picture.output, [&](ReplacedFile& out) {
        return maps->draw(model, fault, options.max_m, picture.style, picture.format, out);
    });
    maps->release_font_caches();  // the process ends next
    return status;
}

}  // namespace rate::inspect
