// The three pictures as a reader sees them, in all three formats: the SVG
// drawn by headless Chromium, the PDF by pdftoppm, the PNG decoded by
// libpng. The same pixels are checked in each: the axes' lines, the ends
// of the colour bars, the colours of known subfaults of a tiny model (W1 at
// the top, L1 at the left), the hypocentre's star, an onset contour, the
// moment-rate curve. Then the bundled example's shape, for legible text.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "figures/figure_surface.hpp"
#include "support/figure_fixture.hpp"
#include "support/picture_reading.hpp"
#include "support/test_support.hpp"

namespace {

using namespace rate::inspect;
using rate::testing::Image;
using rate::testing::TempDir;

// A case draws one picture from the tiny model, with or without its fault, in the format that one
// reader takes.
enum class Picture { snapshots, final_slip, moment_rate };
enum class Reader { chromium_svg, poppler_pdf, libpng_png };

struct PixelCase {
    Picture picture;
    bool with_fault;
    Reader reader;
};

// The same name labels the test and its failures, e.g. final_slip_with_fault_pdf_in_pdftoppm. It
// keeps to letters and underscores, as googletest test names require.
std::string name_of(const PixelCase& c) {
    const char* picture = c.picture == Picture::snapshots    ? "snapshots"
                          : c.picture == Picture::final_slip ? "final_slip"
                                                             : "moment_rate";
    const char* reader = c.reader == Reader::chromium_svg  ? "svg_in_chromium"
                         : c.reader == Reader::poppler_pdf ? "pdf_in_pdftoppm"
                                                           : "png_in_libpng";
    return std::string(picture) + (c.with_fault ? "_with_fault_" : "_without_fault_") + reader;
}

void PrintTo(const PixelCase& c, std::ostream* os) {
    *os << name_of(c);
}

// What a spot must look like.
enum class Expect {
    level,       // the viridis colour of `level`, within a few levels
    dark,        // a line of the axes
    bright,      // white: the star's middle, a contour's core, paper above a curve
    grey,        // a value that is not finite
    curve_fill,  // under the moment-rate curve
};

// x and y are in layout units, which the images below hold at one pixel each. level is read only
// when expect is level.
struct Spot {
    std::string what;
    double x;
    double y;
    Expect expect;
    int level = 0;
};

// Inside a cell, clear of its arrow (through the centre) and of any
// contour's label: three pixels in from its lower left corner.
Spot cell_spot(const std::string& what, const MapFrame& f, std::int32_t iw, std::int32_t il,
               Expect expect, int level = 0) {
    // MapFrame::cell takes L before W, the reverse of this function's arguments. With y growing
    // downward, c.bottom() is the cell's lower edge, so the spot is 3 units up from it.
    const Box c = f.cell(il, iw);
    return {what, c.x + 3.0, c.bottom() - 3.0, expect, level};
}

void add_axes(std::vector<Spot>& spots, const Box& box) {
    // The frame's one-pixel lines stand just outside the box.
    spots.push_back({"left axis", box.x - 0.5, box.y + box.h / 2, Expect::dark});
    spots.push_back({"bottom axis", box.x + box.w / 2, box.bottom() + 0.5, Expect::dark});
}

void add_bar(std::vector<Spot>& spots, const std::string& what, const Box& bar, bool pointed) {
    // Both ends are sampled 1.5 units in from the bar's ends, at mid-height: level 0 at the left
    // and 255 at the right.
    const double y = bar.y + bar.h / 2;
    spots.push_back({what + ", cold end", bar.x + 1.5, y, Expect::level, 0});
    spots.push_back({what + ", hot end", bar.right() - 1.5, y, Expect::level, 255});
    // A pointed bar ends in a point beyond its right end, drawn in the top colour; the spot is 2.5
    // units out.
    if (pointed) {
        spots.push_back(
            {what + ", the point for values above", bar.right() + 2.5, y, Expect::level, 255});
    }
}

// The star is open: its lines meet in the point at the top, and its middle
// shows the subfault beneath (no slip there in the tiny model).
void add_star(std::vector<Spot>& spots, const MapFrame& f, double radius, bool middle) {
    // The star centres on the tiny model's hypocentre cell. star_radius_for sizes it from the
    // cell's width and height and the layout's radius.
    const Box c = f.cell(rate::testing::tiny_hypocentre.l, rate::testing::tiny_hypocentre.w);
    const double x = c.x + c.w / 2;
    const double y = c.y + c.h / 2;
    radius = star_radius_for(c.w, c.h, radius);
    // 1.2 units below the top point, where its two lines meet.
    spots.push_back({"hypocentre star, its top point", x, y - radius + 1.2, Expect::dark});
    if (middle) {
        spots.push_back({"hypocentre star, the cell in its middle", x, y + 0.5, Expect::level, 0});
        // The outline hides none of the cell: its corners show too.
        for (double dx : {-1.0, 1.0}) {
            for (double dy : {-1.0, 1.0}) {
                // Each corner spot is 1.5 units in from both of the cell's edges.
                spots.push_back({"hypocentre star, a corner of its cell", x + dx * (c.w / 2 - 1.5),
                                 y + dy * (c.h / 2 - 1.5), Expect::level, 0});
            }
        }
    }
}

// What one case drew: its page, its unit in points, the spots to test, and the file's bytes.
struct Drawn {
    Page page;
    double unit_pt = 0.75;
    std::vector<Spot> spots;
    std::string bytes;
};

Drawn draw(const PixelCase& c, FigureFormat format) {
    const rate::testing::TinyModel model = rate::testing::tiny_model(c.with_fault);
    Drawn d{};
    // The unit in points comes from the snapshots' print for every picture, and the PDF is
    // rasterised with it.
    d.unit_pt = model.snapshots.print.unit_pt;
    rate::StringByteSink write;
    std::vector<Spot>& s = d.spots;
    switch (c.picture) {
        case Picture::snapshots: {
            const SnapshotsLayout layout = snapshots_layout(model.snapshots);
            d.page = layout.page;
            // Three windows and the final slip make four panels. at() throws, which googletest
            // reports as a failure, if there are fewer.
            EXPECT_EQ(layout.panels.size(), 4u);
            const MapFrame& w1 = layout.panels.at(0).frame;
            const MapFrame& w2 = layout.panels.at(1).frame;
            const MapFrame& w3 = layout.panels.at(2).frame;
            const MapFrame& last = layout.panels.at(3).frame;
            s.push_back(
                cell_spot("window 1, W2 L5 above the 1 m top", w1, 2, 5, Expect::level, 255));
            s.push_back(cell_spot("window 1, W3 L2 half the top", w1, 3, 2, Expect::level, 128));
            s.push_back(
                cell_spot("window 1, W2 L2: L1 is on the left", w1, 2, 2, Expect::level, 0));
            s.push_back(cell_spot("window 1, W3 L5: W1 is on top", w1, 3, 5, Expect::level, 0));
            s.push_back(cell_spot("window 2, W1 L1 at the top", w2, 1, 1, Expect::level, 255));
            s.push_back(cell_spot("window 3, W2 L5 without slip", w3, 2, 5, Expect::level, 0));
            s.push_back(cell_spot("final slip, W2 L5 its own top", last, 2, 5, Expect::level, 255));
            s.push_back(
                cell_spot("final slip, W3 L2 half its top", last, 3, 2, Expect::level, 128));
            s.push_back(cell_spot("final slip, W4 L1 not finite", last, 4, 1, Expect::grey));
            add_axes(s, w1.box());
            add_axes(s, last.box());
            // Only the windows' bar is pointed; values above its top get a mark of their own.
            add_bar(s, "windows' colour bar", layout.window_bar, true);
            add_bar(s, "final slip's colour bar", layout.final_bar, false);
            // The star is checked only on window 2's panel, together with its middle.
            if (c.with_fault) add_star(s, w2, layout.star_radius, true);
            // EXPECT lets the bytes go on to the reader even if the write fails; the image checks
            // then fail along with it.
            EXPECT_TRUE(write_snapshots_figure(model.snapshots, format, write).ok());
            break;
        }
        case Picture::final_slip: {
            const FinalSlipLayout layout = final_slip_layout(model.final_slip);
            d.page = layout.page;
            const MapFrame& f = layout.frame;
            s.push_back(cell_spot("W2 L5 at the top", f, 2, 5, Expect::level, 255));
            s.push_back(cell_spot("W3 L2 half the top", f, 3, 2, Expect::level, 128));
            s.push_back(cell_spot("W2 L2: L1 is on the left", f, 2, 2, Expect::level, 0));
            s.push_back(cell_spot("W3 L5: W1 is on top", f, 3, 5, Expect::level, 0));
            s.push_back(cell_spot("W4 L1 not finite", f, 4, 1, Expect::grey));
            add_axes(s, f.box());
            add_bar(s, "colour bar", layout.bar, false);
            if (c.with_fault) {
                // The 3 s contour runs through the star's middle (column L3's centre).
                add_star(s, f, layout.star_radius, false);
                // The 4 s line runs down the middle of column L4, through cold cells.
                s.push_back({"4 s onset contour", f.px(3.5), f.py(1.0), Expect::bright});
            }
            EXPECT_TRUE(write_final_slip_figure(model.final_slip, format, write).ok());
            break;
        }
        case Picture::moment_rate: {
            const MomentRateLayout layout = moment_rate_layout(model.moment_rate);
            d.page = layout.page;
            add_axes(s, layout.plot);
            // px and py take time and moment rate. The offsets are in units with y growing
            // downward, so +8 lands below the peak at t = 2 and −12 above it.
            s.push_back({"under the peak", layout.px(2), layout.py(3.6) + 8, Expect::curve_fill});
            s.push_back({"above the peak", layout.px(2), layout.py(3.6) - 12, Expect::bright});
            s.push_back({"under the curve at 3", layout.px(3), layout.py(1.0), Expect::curve_fill});
            s.push_back({"above the curve at 3", layout.px(3), layout.py(3.0), Expect::bright});
            // The curve rises from nothing at the start, not from the first window.
            s.push_back({"under the rise from (0, 0)", layout.px(0.5), layout.py(0.15),
                         Expect::curve_fill});
            s.push_back(
                {"above the rise from (0, 0)", layout.px(0.3), layout.py(0.6), Expect::bright});
            EXPECT_TRUE(write_moment_rate_figure(model.moment_rate, format, write).ok());
            break;
        }
    }
    d.bytes = write.text();
    return d;
}

class FigurePixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(FigurePixels, ShowWhatTheModelHoldsWhereTheLayoutPutsIt) {
    const PixelCase c = GetParam();
    const FigureFormat format = c.reader == Reader::chromium_svg  ? FigureFormat::svg
                                : c.reader == Reader::poppler_pdf ? FigureFormat::pdf
                                                                  : FigureFormat::png;
    // The outside readers are optional; without one the case is skipped rather than failed.
    if (c.reader == Reader::chromium_svg && rate::testing::find_chromium().empty())
        GTEST_SKIP() << "chromium not found (install Debian's chromium, or set RATE_CHROMIUM)";
    if (c.reader == Reader::poppler_pdf && !rate::testing::have_pdftoppm())
        GTEST_SKIP() << "pdftoppm not found (install Debian's poppler-utils)";

    const Drawn d = draw(c, format);
    TempDir dir;
    std::string error;
    std::optional<Image> image;
    // Every image must hold one pixel per layout unit. The PDF is rasterised at 72 / unit_pt dpi,
    // which is 96 dpi for 0.75 pt units, so one unit is 0.75 / 72 × 96 = 1 pixel.
    const int width = static_cast<int>(std::ceil(d.page.width));
    const int height = static_cast<int>(std::ceil(d.page.height));
    switch (c.reader) {
        case Reader::chromium_svg:
            rate::testing::write_file(dir / "picture.svg", d.bytes);
            image = rate::testing::chromium_screenshot(dir / "picture.svg", width, height, error);
            break;
        case Reader::poppler_pdf:
            rate::testing::write_file(dir / "picture.pdf", d.bytes);
            image = rate::testing::pdf_page(dir / "picture.pdf", error, 72.0 / d.unit_pt);
            break;
        case Reader::libpng_png:
            image = rate::testing::decode_png(d.bytes);
            break;
    }
    // error carries the reader's message when no image came back.
    ASSERT_TRUE(image && !image->empty()) << error;
    ASSERT_EQ(image->width, width);
    ASSERT_EQ(image->height, height);

    for (const Spot& spot : d.spots) {
        // A spot's position is truncated to the pixel that holds it.
        const Rgb p = image->at(static_cast<int>(spot.x), static_cast<int>(spot.y));
        const std::string seen = rate::testing::hex(p) + " at " +
                                 std::to_string(static_cast<int>(spot.x)) + "," +
                                 std::to_string(static_cast<int>(spot.y));
        // The lowest and highest channels decide dark, bright and grey alike.
        const int lowest = std::min({p.r, p.g, p.b});
        const int highest = std::max({p.r, p.g, p.b});
        switch (spot.expect) {
            case Expect::level: {
                // nearest_level gives the closest viridis level and its colour distance. The
                // colour must be within 6 of some level, and that level within 4 of the one
                // expected.
                const rate::testing::NearestLevel n = rate::testing::nearest_level(p);
                EXPECT_LE(n.distance, 6) << spot.what << ": not a viridis colour, " << seen;
                EXPECT_NEAR(n.level, spot.level, 4) << spot.what << ": " << seen;
                break;
            }
            case Expect::dark:
                // Dark means every channel below 90; bright, below, means every channel above 225.
                EXPECT_LT(highest, 90) << spot.what << ": " << seen;
                break;
            case Expect::bright:
                EXPECT_GT(lowest, 225) << spot.what << ": " << seen;
                break;
            case Expect::grey:
                // Grey means red within 6 of not_finite_grey, with all three channels within 6 of
                // each other.
                EXPECT_NEAR(p.r, not_finite_grey.r, 6) << spot.what << ": " << seen;
                EXPECT_LT(highest - lowest, 6) << spot.what << ": " << seen;
                break;
            case Expect::curve_fill:
                EXPECT_NEAR(p.r, moment_fill.r, 6) << spot.what << ": " << seen;
                EXPECT_NEAR(p.g, moment_fill.g, 6) << spot.what << ": " << seen;
                EXPECT_NEAR(p.b, moment_fill.b, 6) << spot.what << ": " << seen;
                break;
        }
    }
}

// 3 pictures × 2 fault settings × 3 readers = 18 cases.
std::vector<PixelCase> pixel_cases() {
    std::vector<PixelCase> cases;
    for (Picture picture : {Picture::snapshots, Picture::final_slip, Picture::moment_rate}) {
        for (bool with_fault : {true, false}) {
            for (Reader reader : {Reader::chromium_svg, Reader::poppler_pdf, Reader::libpng_png})
                cases.push_back({picture, with_fault, reader});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllFormats, FigurePixels, ::testing::ValuesIn(pixel_cases()),
                         [](const auto& info) { return name_of(info.param); });

// Height of the ink (dark pixels) within `box`, in pixels.
int ink_height(const Image& image, const Box& box) {
    // Scans each row from one above the box to one below it; a row counts as inked once any pixel
    // in it has a mean brightness below 128. The height runs from the first inked row to the last,
    // both included, and is 0 when no row is inked.
    int top = -1;
    int bottom = -1;
    for (int y = std::max(0, static_cast<int>(box.y) - 1);
         y < std::min(image.height, static_cast<int>(std::ceil(box.bottom())) + 1); ++y) {
        for (int x = std::max(0, static_cast<int>(box.x));
             x < std::min(image.width, static_cast<int>(std::ceil(box.right()))); ++x) {
            const Rgb p = image.at(x, y);
            if (p.r + p.g + p.b < 3 * 128) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

// The example printed 8.5 and 17.4 cm wide with 9 pt text, drawn at 288 dpi
// (4 pixels a point): the page is the width asked, and its text the size
// asked. A line that holds both ascenders and descenders ("(", "g", "p")
// inks about 0.97 of the font size, and digits alone about 0.73, so at
// 9 pt their ink is at least 8.4 and 6.3 pt; the smallest text drawn is 9 pt.
TEST(FigureLegibility, TextOfTheExamplePrintsAtTheSizeAsked) {
    const rate::testing::ExampleFigures f = rate::testing::example_figures(EXAMPLE_INPUT);
    // 4 pixels a point is 72 × 4 = 288 dpi.
    constexpr double px_per_pt = 4.0;
    for (double width_cm : {single_column_cm, double_column_cm}) {
        PictureStyle style;
        style.width_cm = width_cm;
        style.dpi = static_cast<int>(72 * px_per_pt);
        const PrintSize print = print_size(style);
        // The inputs are built here, rather than taken from a fixture model, so that this print
        // size reaches all three pictures.
        SnapshotsInput snapshots{"rateA",
                                 f.windows,
                                 f.final_slip,
                                 {1, 31, 3},
                                 rate::testing::example_geometry,
                                 rate::testing::example_hypocentre,
                                 rate::testing::example_sample_interval_s,
                                 {},
                                 {},
                                 print};
        FinalSlipInput final_slip{"rateA",
                                  f.final_slip,
                                  f.onset_s,
                                  rate::testing::example_geometry,
                                  rate::testing::example_hypocentre,
                                  {},
                                  print,
                                  "final slip",
                                  {},
                                  {}};
        MomentRateInput moment_rate{"rateA", f.moment, f.slip_sum_m, print, 0.0};

        // Each drawing names a line of its own that holds both ascenders and descenders.
        struct Drawing {
            const char* name;
            std::function<Outcome(rate::ByteSink&, std::vector<DrawnItem>*)> render;
            const char* full_line;  // a text with ascenders and descenders
        };
        const Drawing drawings[] = {
            {"snapshots",
             [&](rate::ByteSink& w, std::vector<DrawnItem>* items) {
                 return write_snapshots_figure(snapshots, FigureFormat::png, w, items);
             },
             "along strike (km)"},
            {"final slip",
             [&](rate::ByteSink& w, std::vector<DrawnItem>* items) {
                 return write_final_slip_figure(final_slip, FigureFormat::png, w, items);
             },
             "down dip (km)"},
            {"moment rate",
             [&](rate::ByteSink& w, std::vector<DrawnItem>* items) {
                 return write_moment_rate_figure(moment_rate, FigureFormat::png, w, items);
             },
             "time (s)"},
        };
        for (const Drawing& drawing : drawings) {
            SCOPED_TRACE(std::string(drawing.name) + " at " + std::to_string(width_cm) + " cm");
            rate::StringByteSink sink;
            std::vector<DrawnItem> items;
            const Outcome outcome = drawing.render(sink, &items);
            ASSERT_TRUE(outcome.ok()) << outcome.why();
            const Image image = rate::testing::decode_png(sink.text());
            ASSERT_FALSE(image.empty());
            // The PNG must be the width asked: an 8.5 cm page is 8.5 / 2.54 × 288 ≈ 963.8, so 964
            // pixels.
            EXPECT_EQ(image.width, static_cast<int>(std::ceil(width_cm / 2.54 * 72 * px_per_pt)));
            // The file must also record the dpi asked.
            EXPECT_EQ(rate::testing::png_dpi(sink.text()), style.dpi);
            // The drawing's units as pixels of this image.
            const double scale = print.png_scale();
            bool full_line_seen = false;
            int digits_seen = 0;
            for (const DrawnItem& item : items) {
                if (item.kind == ItemKind::data) continue;
                EXPECT_GE(item.text_size * print.unit_pt, style.font_size_pt - 1e-9) << item.text;
                const Box px{item.box.x * scale, item.box.y * scale, item.box.w * scale,
                             item.box.h * scale};
                if (item.text == drawing.full_line) {
                    full_line_seen = true;
                    // The full line needs 0.93 × 9 × 4 = 33.5 pixels of ink, a little under the
                    // 0.97 of the font size such a line inks.
                    EXPECT_GE(ink_height(image, px), 0.93 * 9.0 * px_per_pt) << item.text;
                }
                // Texts made of digits alone, such as tick labels: find_first_not_of returns npos
                // when no other character is present. They need 0.70 × 9 × 4 = 25.2 pixels of ink.
                if (item.text.find_first_not_of("0123456789") == std::string::npos) {
                    ++digits_seen;
                    EXPECT_GE(ink_height(image, px), 0.70 * 9.0 * px_per_pt)
                        << "tick label " << item.text;
                }
            }
            EXPECT_TRUE(full_line_seen) << drawing.full_line;
            // More than four such digit labels must be seen in each drawing.
            EXPECT_GT(digits_seen, 4);
        }
    }
}

}  // namespace
