// The pictures' layouts, over models of many shapes and printed sizes: every
// text and every map, bar and plot stands on the page, no text touches
// another or covers data, a label meant for a map (a contour's time) stays
// inside it, no text prints smaller than the size asked, and the page is
// the width asked.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "figures/fault_map_figure.hpp"
#include "figures/figure_surface.hpp"
#include "figures/picture_inputs.hpp"
#include "read/rate_file_model.hpp"
#include "support/figure_fixture.hpp"

namespace {

using namespace rate::inspect;
using rate::testing::TinyModel;

// A rupture spreading from (w0, l0) in every window, slip peaking at 2 m.
TinyModel synthetic(rate::GridShape shape, int windows, bool with_fault) {
    TinyModel m;
    // The centre sits 60% of the way down dip and 30% along strike, plus half a cell: for a 40 x 3
    // grid it is w0 = 24.5, l0 = 1.4, so the rings below are not centred on any cell.
    const double w0 = shape.nw * 0.6 + 0.5;
    const double l0 = shape.nl * 0.3 + 0.5;
    SlipRakeField final_slip{SubfaultField::zeros(shape), SubfaultField::zeros(shape)};
    SubfaultField onset = SubfaultField::zeros(shape);
    // Window n holds a ring of slip of radius n cells around the centre: 2 m where the distance r
    // equals n, and 2·e^-1 ≈ 0.74 m one cell inside or outside it. The rupture so spreads outward
    // window by window.
    for (int n = 1; n <= windows; ++n) {
        SlipRakeField map{SubfaultField::zeros(shape), SubfaultField::zeros(shape)};
        std::size_t i = 0;
        // i walks the values with W outer and L inner, so cell (iw, il) is written at index (iw −
        // 1)·nl + (il − 1).
        for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
            for (std::int32_t il = 1; il <= shape.nl; ++il, ++i) {
                const double r = std::hypot(iw - w0, il - l0);
                map.slip.values[i] = 2.0 * std::exp(-std::pow(r - n, 2.0));
                // Rake falls 3 degrees per column along strike, from 87 at L1 to 60 at L10. It is
                // the same in every window, so the final rake written below ends as the last
                // window's.
                map.rake.values[i] = 90.0 - 3.0 * il;
                final_slip.slip.values[i] += map.slip.values[i];
                final_slip.rake.values[i] = map.rake.values[i];
                // Onset is the distance in cells from the centre, never below 1. It does not
                // depend on n, so each window rewrites the same values.
                onset.values[i] = std::max(1.0, r);
            }
        }
        // One total per window: the sum of that window's slip over every subfault, taken before
        // the map is moved into the snapshots.
        m.moment_rate.slip_sum_m.push_back(0.0);
        for (double v : map.slip.values)
            m.moment_rate.slip_sum_m.back() += v;
        m.snapshots.windows.push_back(std::move(map));
    }
    // The three pictures share one title, one print size and one final slip, so any difference
    // between their layouts comes from the picture and not from its input.
    m.snapshots.title = m.final_slip.title = m.moment_rate.title = "synthetic";
    m.snapshots.print = m.final_slip.print = m.moment_rate.print = rate::testing::screen_print();
    m.snapshots.final_slip = m.final_slip.final_slip = final_slip;
    m.snapshots.selection = {1, windows, 1};
    // Without a fault, the geometry, hypocentre, onset and moment series stay unset, and the
    // pictures are drawn from slip alone.
    if (with_fault) {
        const FaultGeometry geometry{shape, 312.0, 16.0, 2.0, 2.0, 2.4};
        // The hypocentre is the centre truncated to whole indices: for a 9 x 14 grid, w0 = 5.9 and
        // l0 = 4.7 give W5 L4.
        const SubfaultIndex hypocentre{static_cast<std::int32_t>(w0),
                                       static_cast<std::int32_t>(l0)};
        m.snapshots.geometry = m.final_slip.geometry = geometry;
        m.snapshots.hypocentre = m.final_slip.hypocentre = hypocentre;
        m.snapshots.sample_interval_s = 0.5;
        m.final_slip.onset_s = onset;
        MomentSeries moment;
        // The moment series has one sample every 0.5 s. Each window's slip total is scaled by a
        // fixed factor, and rate times 0.5 s is summed into the total moment.
        for (int n = 1; n <= windows; ++n) {
            moment.time_s.push_back(n * 0.5);
            moment.moment_rate_nm_s.push_back(m.moment_rate.slip_sum_m[n - 1] * 1.2e17);
            moment.total_nm += moment.moment_rate_nm_s.back() * 0.5;
        }
        // Moment magnitude from the total moment in newton metres: Mw = 2/3 (log10 M0 − 9.1).
        moment.mw = 2.0 / 3.0 * (std::log10(moment.total_nm) - 9.1);
        m.moment_rate.moment = moment;
    }
    return m;
}

// Builds the same three inputs from the bundled example instead of a synthetic rupture. As in
// synthetic, the fault's parts are added only when with_fault is set.
TinyModel example(bool with_fault) {
    const rate::testing::ExampleFigures f = rate::testing::example_figures(EXAMPLE_INPUT);
    TinyModel m;
    const PrintSize print = rate::testing::screen_print();
    m.snapshots = {"rateA", f.windows, f.final_slip, {1, 31, 2}, {}, {}, {}, {}, {}, print};
    m.final_slip = {"rateA", f.final_slip, {}, {}, {}, {}, print, "final slip", {}, {}};
    m.moment_rate = {"rateA", {}, f.slip_sum_m, print, 0.0};
    if (with_fault) {
        m.snapshots.geometry = m.final_slip.geometry = rate::testing::example_geometry;
        m.snapshots.hypocentre = m.final_slip.hypocentre = rate::testing::example_hypocentre;
        m.snapshots.sample_interval_s = rate::testing::example_sample_interval_s;
        m.final_slip.onset_s = f.onset_s;
        m.moment_rate.moment = f.moment;
    }
    return m;
}

// A case makes its model through a factory, so each test builds its own copy, and a case that
// edits its model touches nothing shared.
struct LayoutCase {
    const char* name;
    std::function<TinyModel()> model;
};

// googletest calls PrintTo to show a parameter in a failure, so a failing case is shown by its
// name rather than as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

const LayoutCase layout_cases[] = {
    {"tiny_with_fault", [] { return rate::testing::tiny_model(true); }},
    {"tiny_without_fault", [] { return rate::testing::tiny_model(false); }},
    {"example_with_fault", [] { return example(true); }},
    {"example_without_fault", [] { return example(false); }},
    {"example_every_window_on_long_thin_subfaults",
     [] {
         TinyModel m = example(true);
         // Every one of the 47 windows becomes a panel. The geometry is replaced in both inputs,
         // so the snapshots and the final slip still agree.
         m.snapshots.selection = {1, 47, 1};
         m.snapshots.geometry = m.final_slip.geometry =
             FaultGeometry{{22, 43}, 10.0, 80.0, 5.0, 1.0, 0.0};
         return m;
     }},
    {"one_subfault",
     [] {
         // The grid's extremes: a single cell here, then forty down dip by three along strike,
         // then two by sixty without a fault.
         return synthetic({1, 1}, 2, true);
     }},
    {"tall_and_narrow",
     [] {
         return synthetic({40, 3}, 6, true);
     }},
    {"wide_and_flat_without_fault",
     [] {
         return synthetic({2, 60}, 6, false);
     }},
    {"fractional_kilometres_and_shallow_dip",
     [] {
         TinyModel m = synthetic({9, 14}, 5, true);
         m.snapshots.geometry = m.final_slip.geometry =
             FaultGeometry{{9, 14}, 0.0, 5.0, 0.75, 0.6, 0.0};
         return m;
     }},
    {"nothing_slips",
     [] {
         // Every slip is zeroed, every onset becomes NaN and every moment rate zero. The slip
         // totals, and the moment's total and magnitude, keep what synthetic computed.
         TinyModel m = synthetic({5, 8}, 3, true);
         for (auto& w : m.snapshots.windows)
             w.slip = SubfaultField::zeros({5, 8});
         m.snapshots.final_slip.slip = m.final_slip.final_slip.slip = SubfaultField::zeros({5, 8});
         // onset_s and moment are optionals that synthetic fills because with_fault is true, so
         // these dereferences find a value.
         for (double& v : m.final_slip.onset_s->values)
             v = nan;
         for (double& v : m.moment_rate.moment->moment_rate_nm_s)
             v = 0.0;
         return m;
     }},
    {"not_finite_and_capped",
     [] {
         TinyModel m = synthetic({6, 9}, 4, true);
         // One bad value of each kind, each in its own place: NaN in window 2, +inf in window 3,
         // −inf in the snapshots' final slip, and NaN at that same index in the final-slip
         // picture.
         m.snapshots.windows[1].slip.values[3] = nan;
         m.snapshots.windows[2].slip.values[5] = inf;
         m.snapshots.final_slip.slip.values[7] = -inf;
         m.final_slip.final_slip.slip.values[7] = nan;
         m.final_slip.onset_s->values[7] = nan;
         // These maxima lie below synthetic's 2 m peak, so many cells exceed the colour scale.
         m.snapshots.window_max_m = 0.5;
         m.snapshots.final_max_m = 1.0;
         m.final_slip.max_m = 1.0;
         m.moment_rate.moment->moment_rate_nm_s[1] = nan;
         return m;
     }},
    {"long_title",
     [] {
         TinyModel m = synthetic({4, 5}, 2, true);
         // A title of 120 characters must still fit on the page without meeting any other text.
         const std::string title(120, 'x');
         m.snapshots.title = m.final_slip.title = m.moment_rate.title = title;
         return m;
     }},
};

class FigureLayout : public ::testing::TestWithParam<LayoutCase> {};

// What a picture placed, drawn as PNG.
template <class Write, class Input>
std::vector<DrawnItem> items_of(Write write, const Input& input) {
    // The bytes are thrown away; only the items the writer reports are checked.
    rate::StringByteSink discard;
    std::vector<DrawnItem> items;
    const rate::inspect::Outcome outcome = write(input, FigureFormat::png, discard, &items);
    // EXPECT rather than ASSERT, because ASSERT only works in a function returning void. A failed
    // write still returns whatever items it reported, possibly none.
    EXPECT_TRUE(outcome.ok()) << outcome.why();
    return items;
}

void check_items(const std::vector<DrawnItem>& items, const Page& page, const PrintSize& print) {
    EXPECT_NEAR(page.width, print.width, 1e-9) << "the page is not the width asked";
    // The sheet is the page grown by half a unit on every side, so a box that ends at the page's
    // edge after rounding still counts as on it.
    const Box sheet{-0.5, -0.5, page.width + 1.0, page.height + 1.0};
    std::vector<const DrawnItem*> texts;
    std::vector<const DrawnItem*> data;
    for (const DrawnItem& item : items) {
        EXPECT_TRUE(item.box.inside(sheet))
            << "'" << item.text << "' at " << item.box.x << "," << item.box.y << " size "
            << item.box.w << " x " << item.box.h << " leaves the " << page.width << " x "
            << page.height << " page";
        (item.kind == ItemKind::data ? data : texts).push_back(&item);
        // Size is compared in points on both sides, so the limit holds whatever the print's unit.
        // Data boxes carry no text size and are skipped.
        if (item.kind != ItemKind::data) {
            EXPECT_GE(item.text_size * print.unit_pt, smallest_text_units * print.unit_pt - 1e-9)
                << "'" << item.text << "' prints at " << item.text_size * print.unit_pt << " pt";
        }
    }
    // Each pair of texts is compared once, with j running past i.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_FALSE(texts[i]->text.empty());
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            EXPECT_FALSE(texts[i]->box.overlaps(texts[j]->box))
                << "'" << texts[i]->text << "' meets '" << texts[j]->text << "'";
        }
        // A label meant for a map must lie wholly inside at least one data box; every other text
        // must overlap none of them.
        bool on_data = false;
        for (const DrawnItem* d : data) {
            if (texts[i]->kind == ItemKind::text_on_data) {
                on_data = on_data || texts[i]->box.inside(d->box);
            } else {
                EXPECT_FALSE(texts[i]->box.overlaps(d->box))
                    << "'" << texts[i]->text << "' covers data at " << d->box.x << "," << d->box.y;
            }
        }
        if (texts[i]->kind == ItemKind::text_on_data) {
            EXPECT_TRUE(on_data) << "'" << texts[i]->text << "' leaves its map";
        }
    }
}

// One model serves all three pictures. Each picture is checked against the page its own layout
// reports, and the trace names which one failed.
TEST_P(FigureLayout, NothingOverlapsAndEverythingIsOnThePage) {
    const TinyModel m = GetParam().model();
    {
        SCOPED_TRACE("snapshots");
        check_items(items_of(write_snapshots_figure, m.snapshots),
                    snapshots_layout(m.snapshots).page, m.snapshots.print);
    }
    {
        SCOPED_TRACE("final slip");
        check_items(items_of(write_final_slip_figure, m.final_slip),
                    final_slip_layout(m.final_slip).page, m.final_slip.print);
    }
    {
        SCOPED_TRACE("moment rate");
        check_items(items_of(write_moment_rate_figure, m.moment_rate),
                    moment_rate_layout(m.moment_rate).page, m.moment_rate.print);
    }
}

// Each test is named after its case, e.g.
// Shapes/FigureLayout.NothingOverlapsAndEverythingIsOnThePage/long_title.
INSTANTIATE_TEST_SUITE_P(Shapes, FigureLayout, ::testing::ValuesIn(layout_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Grids from one subfault to a million, in a journal's columns and beyond,
// with the smallest text allowed, the default and a large one.
struct PrintCase {
    const char* name;
    double width_cm;
    double font_pt;
};

struct GridCase {
    const char* name;
    rate::GridShape shape;
    int windows;  // every one a panel of the snapshots
};

const PrintCase print_cases[] = {
    {"single_column", single_column_cm, 9.0},
    {"double_column", double_column_cm, 9.0},
    {"single_column_6pt", single_column_cm, 6.0},
    {"wide_12pt", 30.0, 12.0},
};

// From one subfault up to 1000 x 1000, a million, drawn with two windows. The 11-window cases are
// the ones checked for columns below.
const GridCase grid_cases[] = {
    {"1x1", {1, 1}, 2},      {"1x1000", {1, 1000}, 3},    {"1000x1", {1000, 1}, 3},
    {"44x86", {44, 86}, 11}, {"220x430", {220, 430}, 11}, {"1000x1000", {1000, 1000}, 2},
};

// Every grid meets every print: 6 × 4 = 24 tests.
class PrintedLayout : public ::testing::TestWithParam<std::tuple<GridCase, PrintCase>> {};

TEST_P(PrintedLayout, FitsThePageAtTheSizeAsked) {
    const auto& [grid, printed] = GetParam();
    PictureStyle style;
    style.width_cm = printed.width_cm;
    style.font_size_pt = printed.font_pt;
    style.dpi = 72;  // a small PNG: its pixels are not what is checked
    TinyModel m = synthetic(grid.shape, grid.windows, true);
    // print_size turns the style into the one print that all three pictures use.
    m.snapshots.print = m.final_slip.print = m.moment_rate.print = print_size(style);
    const SnapshotsLayout snapshots = snapshots_layout(m.snapshots);
    const FinalSlipLayout final_slip = final_slip_layout(m.final_slip);
    // The refusal is dereferenced for its message only when the assertion fails, that is, when it
    // holds a reason.
    ASSERT_FALSE(snapshots.refusal) << *snapshots.refusal;
    ASSERT_FALSE(final_slip.refusal) << *final_slip.refusal;
    {
        SCOPED_TRACE("snapshots");
        check_items(items_of(write_snapshots_figure, m.snapshots), snapshots.page,
                    m.snapshots.print);
        // Eleven windows and the final slip share the page in columns, not
        // stacked one above another beyond a page's height.
        if (grid.windows == 11) {
            // Eleven windows plus the final slip make twelve panels. They must take more than one
            // column and stay within the print's greatest height.
            EXPECT_GT(snapshots.columns, 1);
            EXPECT_LE(snapshots.page.height, m.snapshots.print.max_height);
        }
    }
    {
        SCOPED_TRACE("final slip");
        const std::vector<DrawnItem> items = items_of(write_final_slip_figure, m.final_slip);
        check_items(items, final_slip.page, m.final_slip.print);
        // Onset contours are labelled, however fine the grid.
        if (grid.shape.nw >= 10 && grid.shape.nl >= 10) {
            EXPECT_FALSE(final_slip.contour_levels.empty());
            EXPECT_GE(
                std::count_if(items.begin(), items.end(),
                              [](const DrawnItem& i) { return i.kind == ItemKind::text_on_data; }),
                2);
        }
        // Arrows stand at least their spacing apart as printed.
        const ArrowScale& arrows = *final_slip.key.arrows;
        const double side = std::min(final_slip.frame.cell_w, final_slip.frame.cell_h);
        // Spacing is checked only when block is smaller than the grid's longer side. Then block
        // times the smaller cell side must reach 22 units: with cells 0.5 unit on a side, block
        // must be at least 44.
        if (arrows.block < std::max(grid.shape.nw, grid.shape.nl)) {
            EXPECT_GE(arrows.block * side, 22.0 - 1e-9);
        }
    }
    {
        SCOPED_TRACE("moment rate");
        check_items(items_of(write_moment_rate_figure, m.moment_rate),
                    moment_rate_layout(m.moment_rate).page, m.moment_rate.print);
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, PrintedLayout,
                         ::testing::Combine(::testing::ValuesIn(grid_cases),
                                            ::testing::ValuesIn(print_cases)),
                         [](const auto& info) {
                             // Names join grid and print, e.g. 44x86_single_column_6pt.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// A grid that no page can print is refused, with the reason, by the layout.
TEST(PrintedLayout, AMapTooFineToPrintIsRefused) {
    // A single row of 20000 subfaults, one window, and no fault.
    TinyModel m = synthetic({1, 20000}, 1, false);
    const SnapshotsLayout snapshots = snapshots_layout(m.snapshots);
    ASSERT_TRUE(snapshots.refusal);
    EXPECT_NE(snapshots.refusal->find("1 x 20000 subfaults"), std::string::npos)
        << *snapshots.refusal;
    // The final-slip layout refuses too, and writing it as PDF fails before a single byte reaches
    // the sink.
    EXPECT_TRUE(final_slip_layout(m.final_slip).refusal);
    rate::StringByteSink sink;
    EXPECT_FALSE(write_final_slip_figure(m.final_slip, FigureFormat::pdf, sink).ok());
    EXPECT_EQ(sink.text(), "");
}

}  // namespace

namespace {

// The bundled example's fault on the Earth: 38.10 N, 142.86 E, off the
// Pacific coast of Tohoku.
FaultMapInput example_map(const PrintSize& print) {
    const rate::testing::ExampleFigures f = rate::testing::example_figures(EXAMPLE_INPUT);
    return {"rateA",
            f.final_slip.slip,
            rate::testing::example_geometry,
            HypocentreLocation{14, 11, 38.10, 142.86},
            {},
            print};
}

// A frame of the rupture's animation names its window and time in its
// heading, and the slip of one window on its colour bar, as the player does.
TEST(FinalSlipLayout, AnAnimationFrameKeyNamesTheSlipOfOneWindow) {
    rate::Grid grid = rate::Grid::allocate({2, 3}).value();
    // The only slip in the grid is 1.0 at sample 2 of W1 L1 and W2 L2, the same in both series.
    for (std::int32_t iw = 1; iw <= 2; ++iw) {
        for (std::int32_t il = 1; il <= 3; ++il) {
            for (std::int32_t k = 1; k <= rate::samples_per_series; ++k)
                grid.slp35(k, il, iw) = grid.slp125(k, il, iw) = k == 2 && il == iw ? 1.0 : 0.0;
        }
    }
    PictureFault fault;
    fault.sample_interval_s = 0.5;
    const FinalSlipInput frame =
        animation_input(rate_file_model(grid, "m.dat"), fault, {}, PictureStyle{}).frame(0);
    EXPECT_EQ(frame.what, "window 1, t = 0.5 s");
    EXPECT_EQ(final_slip_layout(frame).key.title, "slip in one window (m)");
}

// The map of the example at both columns' widths: laid out like the other
// pictures, and the fault off the coast, the coastline west of it.
TEST(FaultMap, TheExampleLiesOffTheCoast) {
    for (double width_cm : {single_column_cm, double_column_cm}) {
        SCOPED_TRACE(width_cm);
        PictureStyle style;
        style.width_cm = width_cm;
        style.dpi = 72;
        const FaultMapInput input = example_map(print_size(style));
        const FaultMapLayout layout = fault_map_layout(input);
        ASSERT_FALSE(layout.refusal) << *layout.refusal;
        check_items(items_of(write_fault_map_figure, input), layout.page, input.print);

        // Page y grows downward. west, top and bottom start at the map's far sides, so the first
        // corner replaces each: west becomes the smallest x, top the smallest y, and bottom the
        // largest.
        double west = layout.map.right();
        double top = layout.map.bottom();
        double bottom = layout.map.y;
        for (const MapPoint& p : layout.corners) {
            // A zero-size box at the corner lies inside the map only if the point itself does.
            EXPECT_TRUE((Box{p.x, p.y, 0.0, 0.0}.inside(layout.map)));
            west = std::min(west, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        int beside = 0;
        // Only coast points level with the fault, between its top and bottom y, are counted. Each
        // must lie west of the fault's westernmost corner, and more than 20 must be found.
        for (const auto& line : layout.coast) {
            for (const MapPoint& p : line) {
                if (p.y < top || p.y > bottom) continue;
                ++beside;
                EXPECT_LT(p.x, west) << "coast east of the fault's western corner";
            }
        }
        EXPECT_GT(beside, 20) << "no coast at the fault's latitudes";
        // The epicentre within the fault, the top edge on its south-west side
        // (strike 312, dipping north-east).
        EXPECT_GT(layout.epicentre.x, west);
        // The first corner must lie west of corners[22 * 44] and, with y growing downward, south
        // of it.
        const MapPoint l1_top = layout.corners.front();
        const MapPoint l1_bottom = layout.corners[22 * 44];
        EXPECT_LT(l1_top.x, l1_bottom.x);
        EXPECT_GT(l1_top.y, l1_bottom.y);
        // Longitudes east and latitudes north, in degrees.
        ASSERT_FALSE(layout.longitude_ticks.empty());
        ASSERT_FALSE(layout.latitude_ticks.empty());
        // The ASSERTs above keep front() from reading an empty list; ends_with needs C++20.
        EXPECT_TRUE(layout.longitude_ticks.front().label.ends_with("°E"));
        EXPECT_TRUE(layout.latitude_ticks.front().label.ends_with("°N"));
    }
}

// A one-subfault fault and one across the date line, far south.
TEST(FaultMap, FaultsOfEveryShapeAndPlace) {
    struct Case {
        const char* name;
        FaultGeometry geometry;
        HypocentreLocation hypocentre;
    };
    // The second case puts its hypocentre at 179.9, 40 degrees south, on a 30 x 90 grid.
    const Case cases[] = {
        {"one subfault", {{1, 1}, 10.0, 45.0, 5.0, 5.0, 1.0}, {1, 1, 35.0, 139.0}},
        {"across the date line", {{30, 90}, 90.0, 20.0, 3.0, 3.0, 5.0}, {15, 45, -40.0, 179.9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Slip is all zero here: only the fault's place and shape matter.
        const FaultMapInput input{"synthetic", SubfaultField::zeros(c.geometry.grid),
                                  c.geometry,  c.hypocentre,
                                  {},          rate::testing::screen_print()};
        const FaultMapLayout layout = fault_map_layout(input);
        ASSERT_FALSE(layout.refusal) << *layout.refusal;
        check_items(items_of(write_fault_map_figure, input), layout.page, input.print);
        for (const MapPoint& p : layout.corners)
            EXPECT_TRUE((Box{p.x, p.y, 0.0, 0.0}.inside(layout.map)));
    }
}

// The second argument is the tick step, and it sets the decimals: 0.5 gives one and 0.25 gives
// two. Longitude 190 wraps to 360 − 190 = 170°W, 180 stays east, and 0 and −0.0 carry no
// hemisphere.
TEST(FaultMap, DegreesWithTheirHemisphere) {
    EXPECT_EQ(longitude_text(142.0, 1.0), "142°E");
    EXPECT_EQ(longitude_text(142.5, 0.5), "142.5°E");
    EXPECT_EQ(longitude_text(190.0, 5.0), "170°W");  // east of 180
    EXPECT_EQ(longitude_text(-70.25, 0.25), "70.25°W");
    EXPECT_EQ(longitude_text(180.0, 1.0), "180°E");
    EXPECT_EQ(longitude_text(0.0, 1.0), "0°");
    EXPECT_EQ(latitude_text(38.1, 0.1), "38.1°N");
    EXPECT_EQ(latitude_text(-0.5, 0.5), "0.5°S");
    EXPECT_EQ(latitude_text(-0.0, 0.5), "0.0°");
}

}  // namespace
