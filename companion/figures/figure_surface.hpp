#pragma once
// One drawing, three formats: the output's extension chooses a cairo
// surface (SVG, PDF or PNG) and the bytes go to a writer as cairo makes
// them, so the caller decides where they land (a temporary file to rename,
// standard output, memory).

#include <cstddef>
#include <functional>
#include <optional>
#include <rate/byte_sink.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "figures/figure_canvas.hpp"
#include "figures/figure_format.hpp"
#include "model/outcome.hpp"

namespace rate::inspect {

// The page, in the canvas's units.
struct Page {
    double width;
    double height;
};

struct RenderOptions {
    double png_scale = 1.0;  // PNG pixels per unit
    std::string title;       // the PDF's title
};

struct RenderResult {
    Outcome outcome = Outcome::done();  // failed with cairo's word for what went wrong
    std::vector<DrawnItem> items;       // what the drawing placed, in units
};

// Paints the page white, runs `draw` on it and hands the file to `sink`.
RenderResult render_figure(FigureFormat format, Page page, const std::function<void(Canvas&)>& draw,
                           ByteSink& sink, const RenderOptions& options = {});

}  // namespace rate::inspect
