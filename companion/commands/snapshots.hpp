#pragma once
// rate-inspect snapshots [FILE] [-o OUT] [--grid ROWSxCOLUMNS] [--fault F.toml]
//                        [--windows A-B[:S]] [--max M] [--final-max M] [--format F]
//                        [--animate -o OUT.gif|OUT.webp]

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "commands/picture_options.hpp"
#include "figures/window_selection.hpp"

namespace rate::inspect {

struct SnapshotsOptions {
    static constexpr const char* name = "snapshots";
    static constexpr const char* description =
        "draw the slip of chosen time windows, a map a panel, on one viridis\n"
        "scale, and last the final slip on a scale of its own; rake arrows as\n"
        "long as the slip; seen from the hanging wall, L1 at the left and W1\n"
        "(up dip) at the top";

    PictureOptions picture{"snapshots.svg"};
    std::optional<WindowSelection> windows;  // the panels
    // Tops of the colour scales: the windows' panels, the final slip's.
    std::optional<double> window_max_m;
    std::optional<double> final_max_m;
    // A frame a window, for slides; OUT's extension (.gif, .webp) its format.
    bool animate = false;
    AnimationFormat animation = AnimationFormat::gif;

    friend bool operator==(const SnapshotsOptions&, const SnapshotsOptions&) = default;
};

void declare(CLI::App& command, SnapshotsOptions& options);
std::optional<std::string> settle(SnapshotsOptions& options, const CLI::App& command);
int run(SnapshotsOptions options);

}  // namespace rate::inspect
