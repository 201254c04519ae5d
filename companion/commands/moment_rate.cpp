/*
 * The moment-rate command adds nothing to the shared picture options: it declares and settles them
 * alone and draws with no scale bounds.
 */
#include "commands/moment_rate.hpp"

namespace rate::inspect {

void declare(CLI::App& command, MomentRateOptions& options) {
    declare_picture(command, options.picture);
}

std::optional<std::string> settle(MomentRateOptions& options, const CLI::App& command) {
    return settle_picture(options.picture, command);
}

int run(MomentRateOptions options) {
    return draw_picture(options.picture, Picture::moment_rate, {});
}

}  // namespace rate::inspect
