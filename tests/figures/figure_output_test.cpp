// How a picture leaves the program: the extension chooses the format, the
// bytes are that format's, and a writer that refuses stops the drawing with
// an error.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "figures/figure_surface.hpp"
#include "support/test_support.hpp"

namespace {

using namespace rate::inspect;
using rate::testing::png_size;

TEST(FigureFormat, ChosenByTheExtensionOnly) {
    struct Case {
        const char* path;
        std::optional<FigureFormat> format;
    };
    const Case cases[] = {
        {"slip.svg", FigureFormat::svg},
        {"out/slip.pdf", FigureFormat::pdf},
        {"slip.png", FigureFormat::png},
        {"SLIP.PNG", FigureFormat::png},  // case does not matter
        {"slip.Svg", FigureFormat::svg},
        {".png", FigureFormat::png},
        {"slip.jpg", std::nullopt},
        {"slip.svg.txt", std::nullopt},
        {"slipsvg", std::nullopt},
        {"slip", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(figure_format_for(c.path), c.format) << c.path;
}

void draw_something(Canvas& canvas) {
    canvas.fill({10, 10, 20, 20}, viridis(200));
    canvas.text("slip (m)", label_style, 40, 10, Align::start, Align::start);
}

struct FormatCase {
    FigureFormat format;
    const char* name;
    std::string magic;  // how the file begins
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

const FormatCase format_cases[] = {
    {FigureFormat::svg, "svg", "<?xml"},
    {FigureFormat::pdf, "pdf", "%PDF-"},
    {FigureFormat::png, "png", "\x89PNG\r\n\x1a\n"},
};

class FigureRender : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FigureRender, WritesThatFormatsBytes) {
    rate::StringByteSink sink;
    const RenderResult result = render_figure(GetParam().format, {120, 40}, draw_something, sink);
    ASSERT_TRUE(result.outcome.ok()) << result.outcome.why();
    EXPECT_EQ(sink.text().substr(0, GetParam().magic.size()), GetParam().magic);
    // The text was placed, in the canvas's units.
    ASSERT_EQ(result.items.size(), 1u);
    EXPECT_EQ(result.items[0].text, "slip (m)");
    EXPECT_EQ(result.items[0].box.x, 40);
}

TEST_P(FigureRender, AWriterThatRefusesIsAnError) {
    rate::testing::PieceSink refusing(1);
    const RenderResult result =
        render_figure(GetParam().format, {120, 40}, draw_something, refusing);
    EXPECT_FALSE(result.outcome.ok());
    EXPECT_FALSE(result.outcome.why().empty());
    EXPECT_GT(refusing.calls, 0U);
}

INSTANTIATE_TEST_SUITE_P(Formats, FigureRender, ::testing::ValuesIn(format_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A PDF's page and an SVG's size are the layout's units in points; a PNG
// has unit_pt * dpi / 72 pixels a unit, whatever its layout.
TEST(FigureRender, PrintedSizeScalesThePageNotTheLayout) {
    for (const RenderOptions& options :
         {RenderOptions{0.75, 96, {}}, RenderOptions{0.75, 192, {}}, RenderOptions{0.5, 288, {}}}) {
        rate::StringByteSink sink;
        const RenderResult result =
            render_figure(FigureFormat::png, {120.5, 40}, draw_something, sink, options);
        ASSERT_TRUE(result.outcome.ok());
        const double scale = options.unit_pt * options.dpi / 72.0;
        const std::pair<int, int> pixels{static_cast<int>(std::ceil(120.5 * scale)),
                                         static_cast<int>(std::ceil(40 * scale))};
        EXPECT_EQ(png_size(sink.text()), pixels);
        EXPECT_EQ(result.items.at(0).box.x, 40);

        rate::StringByteSink pdf;
        ASSERT_TRUE(render_figure(FigureFormat::pdf, {120.5, 40}, draw_something, pdf, options)
                        .outcome.ok());
        char box[64];
        std::snprintf(box, sizeof box, "/MediaBox [ 0 0 %g %g ]", 120.5 * options.unit_pt,
                      40 * options.unit_pt);
        EXPECT_NE(pdf.text().find(box), std::string::npos) << box;
    }
}

// The pHYs chunk goes right after the header, its CRC over its type and
// data: 300 dpi is 11811 pixels a metre. Checked against CRC-32's own
// check value and a chunk worked out by hand.
TEST(FigureRender, ResolutionChunkAfterTheHeader) {
    std::string png = "\x89PNG\r\n\x1a\n";
    png += std::string("\0\0\0\x0dIHDR", 8) + std::string(13, 'h') + "crc!";
    const std::string rest = "\0\0\0\0IEND\xae\x42\x60\x82";
    const std::string with = with_resolution(png + rest, 300);
    ASSERT_EQ(with.size(), png.size() + 21 + rest.size());
    EXPECT_EQ(with.substr(0, png.size()), png);
    EXPECT_EQ(with.substr(png.size(), 21),
              std::string("\0\0\0\x09pHYs\0\0\x2e\x23\0\0\x2e\x23\x01", 17) + "\x78\xa5\x3f\x76");
    EXPECT_EQ(with.substr(png.size() + 21), rest);
}

// Cells are an image: an SVG says to show its pixels sharp.
TEST(FigureRender, SvgImagesAreSharp) {
    EXPECT_EQ(with_sharp_images("<g><image id=\"a\"/><image id=\"b\"/></g>"),
              "<g><image style=\"image-rendering:pixelated\" id=\"a\"/>"
              "<image style=\"image-rendering:pixelated\" id=\"b\"/></g>");
}

}  // namespace
