/*
 * Renders a drawing through cairo as SVG, PDF or PNG, streaming every byte to a ByteWriter.
 * render_figure makes the surface for the format, paints a white background, and lets the caller
 * draw on a Canvas whose drawn items it keeps. For PNG it then encodes the raster to the stream.
 * SVG and PDF bytes flow out while cairo writes and when the surface is finished. The first
 * failing cairo status becomes the result's error text. figure_format_for picks the format from a
 * path's extension, ignoring case.
 */
#include "figure_surface.hpp"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <cctype>
#include <cmath>
#include <exception>

namespace rate::inspect {

namespace {

// cairo's write callback. The closure is the ByteWriter pointer given when the stream was created.
// A false return becomes a write error that cairo keeps in the surface status.
cairo_status_t write_to(void* closure, const unsigned char* data, unsigned int length) {
    const auto* write = static_cast<const ByteWriter*>(closure);
    // An exception must not cross cairo's C frames.
    try {
        return (*write)(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
    } catch (const std::exception&) {
        return CAIRO_STATUS_WRITE_ERROR;
    }
}

// Only the text is lowered, so suffix must already be lower case: "a.SVG" matches ".svg".
bool ends_with_folded(std::string_view text, std::string_view suffix) noexcept {
    if (text.size() < suffix.size()) return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(tail[i])) != suffix[i]) return false;
    }
    return true;
}

cairo_surface_t* create_surface(FigureFormat format, Page page, const ByteWriter* write,
                                const RenderOptions& options) {
    switch (format) {
        case FigureFormat::svg: {
            cairo_surface_t* s = cairo_svg_surface_create_for_stream(
                write_to, const_cast<ByteWriter*>(write), page.width, page.height);
            // Pixels, not points, so a browser shows the picture at its size.
            cairo_svg_surface_set_document_unit(s, CAIRO_SVG_UNIT_PX);
            return s;
        }
        case FigureFormat::pdf: {
            cairo_surface_t* s = cairo_pdf_surface_create_for_stream(
                write_to, const_cast<ByteWriter*>(write), page.width, page.height);
            if (!options.title.empty())
                cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_TITLE, options.title.c_str());
            cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATOR, "rate-inspect");
            return s;
        }
        case FigureFormat::png:
            // The raster is the page size times png_scale, rounded up: a 300 x 200 page at scale 2
            // gives 600 x 400 pixels. RGB24 has no alpha; the white paint covers every pixel.
            return cairo_image_surface_create(
                CAIRO_FORMAT_RGB24, static_cast<int>(std::ceil(page.width * options.png_scale)),
                static_cast<int>(std::ceil(page.height * options.png_scale)));
    }
    return nullptr;
}

}  // namespace

std::optional<FigureFormat> figure_format_for(std::string_view path) noexcept {
    if (ends_with_folded(path, ".svg")) return FigureFormat::svg;
    if (ends_with_folded(path, ".pdf")) return FigureFormat::pdf;
    if (ends_with_folded(path, ".png")) return FigureFormat::png;
    return std::nullopt;
}

RenderResult render_figure(FigureFormat format, Page page, const std::function<void(Canvas&)>& draw,
                           const ByteWriter& write, const RenderOptions& options) {
    RenderResult result;
    cairo_surface_t* surface = create_surface(format, page, &write, options);
    cairo_t* cr = cairo_create(surface);
    // Lets the drawing code work in page units whatever the pixel size.
    if (format == FigureFormat::png) cairo_scale(cr, options.png_scale, options.png_scale);
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
    {
        Canvas canvas(cr);
        draw(canvas);
        result.items = canvas.items();
    }
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // Only PNG needs a separate encoding step, and it is skipped if drawing already failed.
    if (status == CAIRO_STATUS_SUCCESS && format == FigureFormat::png) {
        cairo_surface_flush(surface);
        status =
            cairo_surface_write_to_png_stream(surface, write_to, const_cast<ByteWriter*>(&write));
    }
    // Finishing writes the rest of an SVG or PDF, and says whether writing failed.
    cairo_surface_finish(surface);
    // A failure from drawing or encoding wins over the surface's own status, so the earliest cause
    // is reported.
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    result.ok = status == CAIRO_STATUS_SUCCESS;
    if (!result.ok) result.error = cairo_status_to_string(status);
    return result;
}

}  // namespace rate::inspect
