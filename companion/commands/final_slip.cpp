#include "commands/final_slip.hpp"

namespace rate::inspect {

void declare(CLI::App& command, FinalSlipOptions& options) {
    declare_picture(command, options.picture);
    command
        .add_option_function<double>(
            "--max", [&options](double m) { options.max_m = m; },
            "top of the colour scale (m); slip above it is drawn in\n"
            "the top colour and counted in the caption")
        ->type_name("M")
        ->check(positive_number);
}

std::optional<std::string> settle(FinalSlipOptions& options, const CLI::App& command) {
    return settle_picture(options.picture, command);
}

int run(FinalSlipOptions options) {
    return draw_picture(std::move(options.picture), Picture::final_slip,
                        [&](const KinematicModel& model, const PictureFault& fault,
                            FigureFormat format, ByteSink& sink) {
                            return write_final_slip_figure(
                                final_slip_input(model, fault, options.max_m), format, sink);
                        });
}

}  // namespace rate::inspect
