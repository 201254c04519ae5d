#pragma once
// Pictures as a reader sees them: an SVG drawn by headless Chromium, a PDF
// turned into pixels by pdftoppm, a PNG decoded by libpng; all three as
// RGB pixels at one pixel per unit of the drawing.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "figures/colour_map.hpp"

namespace rate::testing {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    [[nodiscard]] inspect::Rgb at(int x, int y) const;
    [[nodiscard]] bool empty() const noexcept { return width == 0; }
};

Image decode_png(const std::string& bytes);

// RATE_CHROMIUM, or chromium on the PATH; empty when there is none.
std::string find_chromium();
bool have_pdftoppm();
bool have_pdftotext();

// The SVG at `svg` as Chromium shows it in a window of width x height (CSS
// pixels: an SVG in points shows 4/3 of a pixel a point); the error output of
// the run on failure.
std::optional<Image> chromium_screenshot(const std::filesystem::path& svg, int width, int height,
                                         std::string& error);
// The first page of the PDF at `pdf` at `dpi` dots per inch (72: a point a pixel).
std::optional<Image> pdf_page(const std::filesystem::path& pdf, std::string& error,
                              double dpi = 72.0);

// An animated GIF or WebP as its library's decoder reads it.
struct Animation {
    int frames = 0;
    int width = 0;
    int height = 0;
    bool loops = false;  // for ever
};
Animation decode_animation(const std::string& bytes);

// The resolution a PNG's pHYs chunk gives, in dots per inch as libpng reads
// it; 0 without one.
int png_dpi(const std::string& bytes);

// The text of the PDF at `pdf` as pdftotext reads it, words in reading order.
std::optional<std::string> pdf_text(const std::filesystem::path& pdf, std::string& error);

// The viridis level nearest to `colour`, and how far it is (largest channel difference).
struct NearestLevel {
    int level;
    int distance;
};
NearestLevel nearest_level(inspect::Rgb colour);

std::string hex(inspect::Rgb colour);

}  // namespace rate::testing
