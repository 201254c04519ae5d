#pragma once
// One drawing, three formats: the output's extension chooses a cairo
// surface (SVG, PDF or PNG) and the file goes to a writer, so the caller
// decides where it lands (a temporary file to rename, standard output,
// memory). The drawing is made in layout units and printed at `unit_pt`
// points a unit: a PDF's page and an SVG's size are in points, a PNG has
// unit_pt * dpi / 72 pixels a unit and says its dpi in a pHYs chunk.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <rate/byte_sink.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "figures/figure_canvas.hpp"
#include "figures/figure_format.hpp"
#include "figures/print_size.hpp"
#include "model/outcome.hpp"

namespace rate::inspect {

// The page, in layout units.
struct Page {
    double width;
    double height;
};

struct RenderOptions {
    double unit_pt = 0.75;  // points a unit
    int dpi = 300;          // PNG pixels an inch
    std::string title;      // the PDF's title
    // Painted white first; a page that is not shows what lies beneath it
    // where nothing is drawn (an SVG laid over another on a web page).
    bool opaque = true;
};

RenderOptions render_options(const PrintSize& print, std::string title);

struct RenderResult {
    Outcome outcome = Outcome::done();  // failed with cairo's word for what went wrong
    std::vector<DrawnItem> items;       // what the drawing placed, in units
};

// Paints the page white (when opaque), runs `draw` on it and hands the file
// to `sink`.
RenderResult render_figure(FigureFormat format, Page page, const std::function<void(Canvas&)>& draw,
                           ByteSink& sink, const RenderOptions& options = {});

// Whether a laid-out figure can be written: refused for its layout's
// reason (`refusal`), or as a PNG too large to hold; nothing is drawn.
Outcome layout_outcome(const std::optional<std::string>& refusal, Page page, const PrintSize& print,
                       FigureFormat format);
// A laid-out figure refused for its layout's reason, or drawn into `sink`
// (render_figure); `items`, when given, gets what was drawn.
Outcome write_laid_out(const std::optional<std::string>& refusal, FigureFormat format, Page page,
                       const std::function<void(Canvas&)>& draw, ByteSink& sink,
                       const RenderOptions& options, std::vector<DrawnItem>* items);

// The page drawn as pixels, 0x00RRGGBB in native order, row after row: the
// frames of an animation. Empty when the page is too large (png_size_problem).
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
};
Pixels render_pixels(Page page, const std::function<void(Canvas&)>& draw,
                     const RenderOptions& options);

// A PNG file with a pHYs chunk of `dpi` after its header: what says its
// printed size. `png` must hold none already.
std::string with_resolution(std::string_view png, int dpi);

// An SVG whose embedded images (maps of cells) are shown with sharp pixels:
// cairo does not say so, and browsers would blur the cells into each other.
std::string with_sharp_images(std::string_view svg);

}  // namespace rate::inspect
