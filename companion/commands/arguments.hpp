#pragma once
// The command line of rate-inspect, defined once with CLI11: the options,
// their checks and every help text come from the same definition.
//
//     rate-inspect convert [FILE] [-o OUT] [--grid ROWSxCOLUMNS]
//     rate-inspect check [FILE] [--grid ROWSxCOLUMNS] [--strict]
//     rate-inspect summary [FILE] [--grid ROWSxCOLUMNS] [--csv]
//                          [--rigidity PA --area M2 | --fault F.toml]
//     rate-inspect export [FILE] --format csv|netcdf|srf|fsp [-o OUT] [--fault F.toml]
//                         [--grid ROWSxCOLUMNS] [--one-component] [--srf-version 1.0|2.0]
//                         [--no-plane]
//     rate-inspect snapshots [FILE] [-o OUT] [--grid ROWSxCOLUMNS] [--fault F.toml]
//                            [--windows A-B[:S]] [--max M] [--final-max M] [--format F]
//     rate-inspect final-slip [FILE] [-o OUT] [--grid ROWSxCOLUMNS] [--fault F.toml]
//                             [--max M] [--format F]
//     rate-inspect moment-rate [FILE] [-o OUT] [--grid ROWSxCOLUMNS] [--fault F.toml]
//                              [--format F]
//     rate-inspect --help | --version
//
// A picture's format is its OUT's extension (.svg, .pdf, .png); any other is
// refused here, before anything is read. Standard output (-o -) has no
// extension: it takes --format, SVG when not given.

#include <optional>
#include <rate/grid.hpp>
#include <string>
#include <vector>

#include "figures/figure_format.hpp"
#include "figures/window_selection.hpp"

namespace rate::inspect {

enum class Command { convert, check, summary, snapshots, final_slip, moment_rate, exports };

enum class ExportFormat { csv, netcdf, srf, fsp };

inline constexpr int exit_bad_input = 1;
inline constexpr int exit_bad_usage = 2;

struct Options {
    Command command = Command::check;
    std::string input = "rateA.dat";
    std::string output;  // of convert, export and the pictures; "-" is standard output
    GridShape shape = fixed_shape;
    // --grid was given; without it a fault description's rows and columns
    // are the grid.
    bool grid_given = false;
    bool strict = false;  // check: a warning fails the run
    bool csv = false;
    std::optional<double> rigidity;    // Pa; given together with area
    std::optional<double> area;        // m2 of one subfault
    std::optional<std::string> fault;  // the fault description, F.toml
    ExportFormat format = ExportFormat::csv;
    // SRF only: u1 along each point's final rake; the version 1.0 layout;
    // the PLANE block.
    bool one_component = false;
    bool srf_version_1 = false;
    bool srf_plane = true;

    // The pictures.
    FigureFormat picture_format = FigureFormat::svg;
    std::optional<WindowSelection> windows;  // snapshots' panels
    // Tops of the colour scales: snapshots' --max caps the windows' panels
    // and --final-max its final-slip panel; final-slip's --max its map.
    std::optional<double> window_max_m;
    std::optional<double> final_max_m;
};

struct Parsed {
    enum class Action { run, help, version, usage_error } action = Action::run;
    Options options;
    // help and version: what goes to standard output; usage_error: the
    // message and the usage line for standard error.
    std::string text;
};

// `args` without the program's name.
Parsed parse_arguments(const std::vector<std::string>& args);

}  // namespace rate::inspect
