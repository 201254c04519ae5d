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
    return draw_picture(options.picture, Picture::final_slip,
                        {std::nullopt, std::nullopt, options.max_m});
}

}  // namespace rate::inspect
