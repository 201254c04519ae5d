#pragma once
// rate-inspect map [FILE] --fault F.toml [-o OUT] [--grid ROWSxCOLUMNS] [--max M]
//                  [--format F] [--width CM | --column WHICH] [--font-size PT] [--dpi N]
//                  [--title TEXT]

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "commands/picture_options.hpp"

namespace rate::inspect {

struct MapOptions {
    static constexpr const char* name = "map";
    static constexpr const char* description =
        "draw the final slip on a map of the region: the fault's surface\n"
        "projection in latitude and longitude (Mercator, through GMT), its top\n"
        "edge, the epicentre, the coastlines and a scale; it needs --fault with\n"
        "the whole geometry and the hypocentre's latitude and longitude";

    PictureOptions picture{"map.svg"};
    std::optional<double> max_m;  // top of the colour scale

    friend bool operator==(const MapOptions&, const MapOptions&) = default;
};

void declare(CLI::App& command, MapOptions& options);
std::optional<std::string> settle(MapOptions& options, const CLI::App& command);
int run(MapOptions options);

}  // namespace rate::inspect
