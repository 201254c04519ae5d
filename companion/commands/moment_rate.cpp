#include "commands/moment_rate.hpp"

namespace rate::inspect {

void declare(CLI::App& command, MomentRateOptions& options) {
    declare_picture(command, options.picture);
}

std::optional<std::string> settle(MomentRateOptions& options, const CLI::App& command) {
    return settle_picture(options.picture, command);
}

int run(MomentRateOptions options) {
    return draw_picture(std::move(options.picture), Picture::moment_rate,
                        [](const KinematicModel& model, const PictureFault& fault,
                           FigureFormat format, ByteSink& sink) {
                            return write_moment_rate_figure(moment_rate_input(model, fault), format,
                                                            sink);
                        });
}

}  // namespace rate::inspect
