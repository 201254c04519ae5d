/*
 * Wires the final-slip command to the shared picture machinery: declare adds the picture options
 * and a --max colour-scale top, settle checks only the picture options, and run draws the
 * final-slip picture with max_m as the third scale bound.
 */
#include "commands/final_slip.hpp"

namespace rate::inspect {

void declare(CLI::App& command, FinalSlipOptions& options) {
    declare_picture(command, options.picture);
    declare_scale_top(command, "--max", options.max_m,
                      "top of the colour scale (m); slip above it is drawn in\n"
                      "the top colour and counted in the caption");
}

std::optional<std::string> settle(FinalSlipOptions& options, const CLI::App& command) {
    return settle_picture(options.picture, command);
}

int run(FinalSlipOptions options) {
    return draw_picture(options.picture, Picture::final_slip,
                        {std::nullopt, std::nullopt, options.max_m});
}

}  // namespace rate::inspect
