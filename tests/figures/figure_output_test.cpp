// How a picture leaves the program: the extension chooses the format, the
// bytes are that format's, and a writer that refuses stops the drawing with
// an error.

#include <gtest/gtest.h>

#include <cmath>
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

TEST(FigureRender, PngScaleMultipliesThePixelsNotTheLayout) {
    for (double scale : {1.0, 2.0}) {
        rate::StringByteSink sink;
        const RenderResult result =
            render_figure(FigureFormat::png, {120.5, 40}, draw_something, sink, {scale, {}});
        ASSERT_TRUE(result.outcome.ok());
        const std::pair<int, int> pixels{static_cast<int>(std::ceil(120.5 * scale)),
                                         static_cast<int>(40 * scale)};
        EXPECT_EQ(png_size(sink.text()), pixels);
        EXPECT_EQ(result.items.at(0).box.x, 40);
    }
}

}  // namespace
