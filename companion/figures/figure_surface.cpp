/*
 * Turns a drawing callback into a finished SVG, PDF or PNG file, or into raw pixels.
 * create_surface picks the cairo surface, and the vector surfaces stream their bytes through
 * append_to into a string the caller holds. render_figure scales the context to points or pixels,
 * runs the callback inside a Canvas and closes the surface. It then patches the bytes (a pHYs
 * chunk for PNG, pixelated images for SVG) before a single write to the sink. A PNG's size is
 * checked with png_size_problem before any surface is made, both in render_figure and in
 * render_pixels.
 */
#include "figures/figure_surface.hpp"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace rate::inspect {

namespace {

// Cairo's write callback. The closure is the std::string given when the surface was made, and each
// chunk is appended in order, so the string ends up as the whole file. It never reports an error
// itself.
cairo_status_t append_to(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

double png_scale(const RenderOptions& options) {
    return options.unit_pt * options.dpi / 72.0;
}

// The page's side in pixels; the layouts' check keeps it within an image's
// limits before anything is drawn.
int pixels(double units, double scale) {
    // Rounded up so that nothing is cut off: a page 800 units wide at 3.125 gives 2500 pixels.
    // Anything outside 1 to 32767, NaN included, falls back to 1.
    const double px = std::ceil(units * scale);
    return px >= 1.0 && px <= 32767.0 ? static_cast<int>(px) : 1;
}

cairo_surface_t* create_surface(FigureFormat format, Page page, std::string* buffer,
                                const RenderOptions& options) {
    // Vector pages are sized in points, so the layout's units are multiplied by unit_pt here.
    // render_figure scales the context by the same factor.
    const double w = page.width * options.unit_pt;
    const double h = page.height * options.unit_pt;
    switch (format) {
        case FigureFormat::svg: {
            cairo_surface_t* s = cairo_svg_surface_create_for_stream(append_to, buffer, w, h);
            // Points, so that the picture prints at its size.
            cairo_svg_surface_set_document_unit(s, CAIRO_SVG_UNIT_PT);
            return s;
        }
        case FigureFormat::pdf: {
            cairo_surface_t* s = cairo_pdf_surface_create_for_stream(append_to, buffer, w, h);
            if (!options.title.empty())
                cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_TITLE, options.title.c_str());
            cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATOR, "rate-inspect");
            // No creation date: the same model gives the same bytes, run after
            // run (cairo writes the clock's time otherwise); the file's own
            // time says when it was drawn.
            cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATE_DATE, "");
            return s;
        }
        // An in-memory image that writes nothing to buffer. render_figure streams the PNG into the
        // buffer later.
        case FigureFormat::png:
            return cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                              pixels(page.width, png_scale(options)),
                                              pixels(page.height, png_scale(options)));
    }
    // Reached only for a format value that matches no case.
    return nullptr;
}

// Most significant byte first, as PNG stores its integers: 9 becomes 00 00 00 09.
void put_big_endian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

}  // namespace

RenderOptions render_options(const PrintSize& print, std::string title) {
    return {print.unit_pt, print.dpi, std::move(title)};
}

std::string with_resolution(std::string_view png, int dpi) {
    // The signature (8 bytes) and IHDR (length, type, 13 bytes, CRC) come first.
    constexpr std::size_t after_header = 8 + 4 + 4 + 13 + 4;
    // A buffer too short to hold the header is returned unchanged, with no chunk added.
    if (png.size() < after_header) return std::string(png);
    // PNG counts pixels a metre: 300 dpi is 300 / 0.0254 = 11811.02, which rounds to 11811 and is
    // used for both axes.
    const auto per_metre = static_cast<std::uint32_t>(std::lround(dpi / 0.0254));
    std::string chunk;
    // The chunk is its length (9), its type, x, y and the unit byte, then the CRC: 4 + 4 + 9 + 4 =
    // 21 bytes.
    put_big_endian(chunk, 9);
    chunk += "pHYs";
    put_big_endian(chunk, per_metre);
    put_big_endian(chunk, per_metre);
    chunk.push_back(1);  // the unit is the metre
    // The CRC covers the chunk's type and data, not its length.
    const auto* typed = reinterpret_cast<const Bytef*>(chunk.data() + 4);
    // crc32 starts from zlib's initial value and runs over the 13 bytes from the type onward. The
    // result is appended big-endian as the chunk's last field.
    put_big_endian(chunk, static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), typed, 4 + 9)));
    // Placed right after IHDR, so it comes before any image data, as the PNG format requires of
    // pHYs.
    std::string out(png.substr(0, after_header));
    out += chunk;
    out += png.substr(after_header);
    return out;
}

std::string with_sharp_images(std::string_view svg) {
    constexpr std::string_view image = "<image ";
    std::string out;
    out.reserve(svg.size() + 64);
    std::size_t from = 0;
    // Each match is copied through with the style attribute inserted after the tag name. The
    // search resumes in the input past the match, so the inserted text is never searched again.
    for (std::size_t at = svg.find(image); at != std::string_view::npos;
         at = svg.find(image, from)) {
        out += svg.substr(from, at - from);
        out += "<image style=\"image-rendering:pixelated\" ";
        from = at + image.size();
    }
    // Copies the tail after the last match, or the whole input when nothing matched.
    out += svg.substr(from);
    return out;
}

Pixels render_pixels(Page page, const std::function<void(Canvas&)>& draw,
                     const RenderOptions& options) {
    // Stays empty (0 × 0, no pixels) when the page fails the PNG size check or cairo reports an
    // error.
    Pixels pixels;
    const PrintSize print{options.unit_pt, page.width, page.height, options.dpi};
    if (png_size_problem(print, page.width, page.height)) return pixels;
    std::string unused;
    // Present only because create_surface takes a buffer; an image surface writes nothing to it.
    cairo_surface_t* surface = create_surface(FigureFormat::png, page, &unused, options);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, png_scale(options), png_scale(options));
    // RGB24 has no alpha, so the page is always painted white, whatever options.opaque says.
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
    {
        // Scoped so that the Canvas is gone before the context it wraps is destroyed.
        Canvas canvas(cr);
        draw(canvas);
    }
    cairo_destroy(cr);
    // Flushing makes cairo finish any pending drawing before the pixel data is read directly.
    cairo_surface_flush(surface);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        pixels.width = cairo_image_surface_get_width(surface);
        pixels.height = cairo_image_surface_get_height(surface);
        // Rows may be padded, so each row is found by stride and only width pixels are copied from
        // it. Each pixel is a native 32-bit word whose top byte is unused.
        const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
        const unsigned char* data = cairo_image_surface_get_data(surface);
        pixels.rgb.resize(static_cast<std::size_t>(pixels.width) *
                          static_cast<std::size_t>(pixels.height));
        for (int y = 0; y < pixels.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            std::copy(row, row + pixels.width,
                      pixels.rgb.begin() + static_cast<std::ptrdiff_t>(y) * pixels.width);
        }
    }
    cairo_surface_destroy(surface);
    return pixels;
}

Outcome layout_outcome(const std::optional<std::string>& refusal, Page page, const PrintSize& print,
                       FigureFormat format) {
    // A layout's refusal wins over the PNG size check; SVG and PDF face no size check here.
    if (refusal) return Outcome::failed(*refusal);
    if (format == FigureFormat::png) {
        if (auto problem = png_size_problem(print, page.width, page.height))
            return Outcome::failed(*problem);
    }
    return Outcome::done();
}

Outcome write_laid_out(const std::optional<std::string>& refusal, FigureFormat format, Page page,
                       const std::function<void(Canvas&)>& draw, ByteSink& sink,
                       const RenderOptions& options, std::vector<DrawnItem>* items) {
    // A refused layout returns before any surface is made, so the sink receives nothing.
    if (refusal) return Outcome::failed(*refusal);
    RenderResult result = render_figure(format, page, draw, sink, options);
    // The drawn items are handed over only when the caller asks for them.
    if (items != nullptr) *items = std::move(result.items);
    return result.outcome;
}

RenderResult render_figure(FigureFormat format, Page page, const std::function<void(Canvas&)>& draw,
                           ByteSink& sink, const RenderOptions& options) {
    RenderResult result;
    if (format == FigureFormat::png) {
        const PrintSize print{options.unit_pt, page.width, page.height, options.dpi};
        if (auto problem = png_size_problem(print, page.width, page.height)) {
            result.outcome = Outcome::failed(*problem);
            return result;
        }
    }
    // The whole file is held before it goes out: the PNG gains its pHYs
    // chunk and the SVG its sharp images on the way.
    std::string file;
    cairo_surface_t* surface = create_surface(format, page, &file, options);
    cairo_t* cr = cairo_create(surface);
    // Vector units are points, so a layout unit is unit_pt of them; PNG units are pixels.
    const double scale = format == FigureFormat::png ? png_scale(options) : options.unit_pt;
    cairo_scale(cr, scale, scale);
    if (options.opaque) {
        cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
        cairo_paint(cr);
    }
    {
        Canvas canvas(cr);
        draw(canvas);
        // Copied while the canvas still exists.
        result.items = canvas.items();
    }
    // Read before the context is destroyed; after that, only the surface's status remains.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // A PNG is encoded only when drawing succeeded, and before the surface is finished.
    if (status == CAIRO_STATUS_SUCCESS && format == FigureFormat::png) {
        cairo_surface_flush(surface);
        status = cairo_surface_write_to_png_stream(surface, append_to, &file);
    }
    // Finishing writes the rest of an SVG or PDF.
    cairo_surface_finish(surface);
    // An earlier error is kept. Otherwise the surface's own status catches any failure in
    // finishing an SVG or PDF.
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    // On failure nothing reaches the sink, though items still hold what was drawn.
    if (status != CAIRO_STATUS_SUCCESS) {
        result.outcome = Outcome::failed(cairo_status_to_string(status));
        return result;
    }
    switch (format) {
        case FigureFormat::png:
            file = with_resolution(file, options.dpi);
            break;
        case FigureFormat::svg:
            file = with_sharp_images(file);
            break;
        case FigureFormat::pdf:
            break;
    }
    // The sink gets the whole file in one write. If it refuses, the outcome is refused rather than
    // failed.
    if (!sink.write(file)) result.outcome = Outcome::refused();
    return result;
}

}  // namespace rate::inspect
