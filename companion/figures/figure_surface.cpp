#include "figures/figure_surface.hpp"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <cmath>

namespace rate::inspect {

namespace {

cairo_status_t write_to(void* closure, const unsigned char* data, unsigned int length) {
    auto* sink = static_cast<ByteSink*>(closure);
    return sink->write(std::string_view(reinterpret_cast<const char*>(data), length))
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
}

cairo_surface_t* create_surface(FigureFormat format, Page page, ByteSink* sink,
                                const RenderOptions& options) {
    switch (format) {
        case FigureFormat::svg: {
            cairo_surface_t* s =
                cairo_svg_surface_create_for_stream(write_to, sink, page.width, page.height);
            // Pixels, not points, so a browser shows the picture at its size.
            cairo_svg_surface_set_document_unit(s, CAIRO_SVG_UNIT_PX);
            return s;
        }
        case FigureFormat::pdf: {
            cairo_surface_t* s =
                cairo_pdf_surface_create_for_stream(write_to, sink, page.width, page.height);
            if (!options.title.empty())
                cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_TITLE, options.title.c_str());
            cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATOR, "rate-inspect");
            // No creation date: the same model gives the same bytes, run after
            // run (cairo writes the clock's time otherwise); the file's own
            // time says when it was drawn.
            cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATE_DATE, "");
            return s;
        }
        case FigureFormat::png:
            return cairo_image_surface_create(
                CAIRO_FORMAT_RGB24, static_cast<int>(std::ceil(page.width * options.png_scale)),
                static_cast<int>(std::ceil(page.height * options.png_scale)));
    }
    return nullptr;
}

}  // namespace

RenderResult render_figure(FigureFormat format, Page page, const std::function<void(Canvas&)>& draw,
                           ByteSink& sink, const RenderOptions& options) {
    RenderResult result;
    cairo_surface_t* surface = create_surface(format, page, &sink, options);
    cairo_t* cr = cairo_create(surface);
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
    if (status == CAIRO_STATUS_SUCCESS && format == FigureFormat::png) {
        cairo_surface_flush(surface);
        status = cairo_surface_write_to_png_stream(surface, write_to, &sink);
    }
    // Finishing writes the rest of an SVG or PDF, and says whether writing failed.
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        result.outcome = Outcome::failed(cairo_status_to_string(status));
    return result;
}

}  // namespace rate::inspect
