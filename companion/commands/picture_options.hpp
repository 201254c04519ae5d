#pragma once
// What the pictures share: FILE, -o, --grid, --fault, --format, how they
// print (--width or --column, --font-size, --dpi, --title), and drawing the
// model's picture into OUT. A picture's format is its OUT's
// extension (.svg, .pdf, .png); any other is refused before anything is
// read. Standard output (-o -) has no extension: it takes --format, SVG
// when not given.
//
// What a description lends a picture, and what happens without it:
//
//     positions (geometry, hypocentre)   axes in km, depth, strike, the star;
//                                        without: W and L numbers, and a note
//     times (sample interval)            panels' times, onset contours;
//                                        without: neither, and a note
//     moment and times                   moment-rate cannot do without: exit 2
//
// A note is the description's own message and what the picture leaves out,
// one line on standard error; the run still succeeds.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "commands/common_options.hpp"
#include "commands/inputs.hpp"
#include "figures/figure_format.hpp"
#include "figures/figures_module.hpp"
#include "model/fault_description.hpp"

namespace rate::inspect {

struct PictureOptions {
    explicit PictureOptions(std::string default_output) : output(std::move(default_output)) {}

    InputOptions input;
    std::string output;
    FigureFormat format = FigureFormat::svg;  // settled from OUT and --format
    std::string format_name;                  // --format's word, when given
    PictureStyle style;

    friend bool operator==(const PictureOptions&, const PictureOptions&) = default;
};

// What a description lends a picture of `kind`: the parts it holds, a note
// for each part it lacks, or why the picture cannot be drawn without it.
struct Lent {
    PictureFault fault;
    std::vector<std::string> notes;
    std::optional<FaultError> error;  // a key the picture cannot do without
};
// `degrade`: without a moment the moment-rate picture shows the sum of
// slip, with a note, rather than refusing.
Lent lend(const FaultDescription& description, Picture kind, bool degrade);

void declare_picture(CLI::App& command, PictureOptions& picture);
// `name` (--max, --final-max): the top of a colour scale in m, into `top`.
void declare_scale_top(CLI::App& command, const char* name, std::optional<double>& top,
                       const char* help);
// --width or --column, --font-size, --dpi, --title: how a picture prints.
void declare_style(CLI::App& command, PictureStyle& style);
std::optional<std::string> settle_picture(PictureOptions& picture, const CLI::App& command);

// FILE's model, for a picture printed in `style`: a grid no layout can
// print is refused (exit 1) before FILE is read, from --grid, and after,
// from another format's own grid; nothing after saying why.
ModelLoad read_printable_model(const InputOptions& input, const PictureStyle& style, Needs needs,
                               const std::optional<FaultDescription>& description);

// Reads the description and the rate file, and delivers the picture to OUT
// through the drawing module; the exit status.
int draw_picture(const PictureOptions& picture, Picture kind, const PictureChoices& choices);
// The same, as an animation of the rupture (snapshots --animate).
int draw_animation(const PictureOptions& picture, const PictureChoices& choices,
                   AnimationFormat format);

}  // namespace rate::inspect
