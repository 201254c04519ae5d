// rate-inspect snapshots, drawn by a real browser: headless Chromium renders
// the SVG of a tiny model to PNG, and the pixels are checked where the
// layout says the cells, the panels and the colour bar stand.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <rate/grid.hpp>
#include <string>
#include <vector>

#include "colour_map.hpp"
#include "model.hpp"
#include "rate_text.hpp"
#include "snapshots_svg.hpp"
#include "test_support.hpp"

namespace {

using rate::inspect::Rgb;
using rate::inspect::SnapshotLayout;
using rate::testing::TempDir;

// RATE_CHROMIUM, or chromium on the PATH.
std::string find_chromium() {
    if (const char* given = std::getenv("RATE_CHROMIUM"); given != nullptr && *given != '\0') {
        return given;
    }
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        for (const char* name : {"chromium", "chromium-browser"}) {
            const std::string candidate = dirs.substr(start, end - start) + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    [[nodiscard]] Rgb at(int x, int y) const {
        const auto i = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x));
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

Image read_png(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    Image image;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return image;
    png.format = PNG_FORMAT_RGB;
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) == 0) return {};
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    return image;
}

std::string hex(Rgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

bool near(Rgb a, Rgb b) {
    auto close = [](int x, int y) { return x - y <= 2 && y - x <= 2; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

// Pixel of a point given in the picture's units.
int px(double units) {
    return static_cast<int>(units * SnapshotLayout::pixels_per_unit);
}

// Panels are the regions of background colour exactly one panel in size.
int count_panels(const Image& image, Rgb background, int width, int height) {
    std::vector<char> seen(image.rgb.size() / 3, 0);
    int panels = 0;
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                static_cast<std::size_t>(x);
            if (seen[i] || !near(image.at(x, y), background)) continue;
            int x0 = x, x1 = x, y0 = y, y1 = y;
            stack.push_back({x, y});
            seen[i] = 1;
            while (!stack.empty()) {
                auto [cx, cy] = stack.back();
                stack.pop_back();
                x0 = std::min(x0, cx), x1 = std::max(x1, cx), y0 = std::min(y0, cy),
                y1 = std::max(y1, cy);
                const int around[4][2] = {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}};
                for (const auto& n : around) {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= image.width || n[1] >= image.height)
                        continue;
                    const std::size_t j =
                        static_cast<std::size_t>(n[1]) * static_cast<std::size_t>(image.width) +
                        static_cast<std::size_t>(n[0]);
                    if (seen[j] || !near(image.at(n[0], n[1]), background)) continue;
                    seen[j] = 1;
                    stack.push_back({n[0], n[1]});
                }
            }
            if (x1 - x0 + 1 == width && y1 - y0 + 1 == height) ++panels;
        }
    }
    return panels;
}

TEST(InspectSnapshots, ChromiumDrawsTheCellsPanelsAndColourBar) {
    const std::string chromium = find_chromium();
    if (chromium.empty()) {
        GTEST_SKIP() << "chromium not found (install Debian's chromium, or set RATE_CHROMIUM)";
    }
    TempDir dir;
    // One hot cell, W3 L5 in window 1 (slip 2 m, rake 90), and a cell of half
    // the peak, W20 L40 in window 47 (rake 90 too): the scale runs from 0 to 2 m.
    rate::Grid grid = rate::Grid::allocate(rate::fixed_shape).value();
    grid.slp125(2, 5, 3) = 4.0;
    grid.slp125(48, 40, 20) = 2.0;
    rate::testing::write_file(
        dir / "model.dat", rate::testing::join_lines(rate::testing::rate_file_lines(grid), "\n"));
    const auto made = rate::testing::run_program(
        RATE_INSPECT_PATH, {"snapshots", "model.dat", "-o", "model.svg"}, dir.path());
    ASSERT_EQ(made.status, 0) << made.err;

    const SnapshotLayout layout{rate::fixed_shape, rate::window_count + 1};
    const int width = px(layout.width());
    const int height = px(layout.height());
    std::vector<std::string> args = {
        "--headless",
        "--no-sandbox",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--hide-scrollbars",
        "--force-device-scale-factor=1",
        "--user-data-dir=" + (dir / "profile").string(),
        "--window-size=" + std::to_string(width) + "," + std::to_string(height),
        "--screenshot=" + (dir / "model.png").string(),
        "file://" + (dir / "model.svg").string()};
    // A browser that hangs must not hang the suite.
    std::string program = chromium;
    if (::access("/usr/bin/timeout", X_OK) == 0) {
        args.insert(args.begin(), {"120", chromium});
        program = "/usr/bin/timeout";
    }
    const auto shot = rate::testing::run_program(program, args, dir.path());
    ASSERT_TRUE(std::filesystem::exists(dir / "model.png")) << shot.err;
    const Image image = read_png((dir / "model.png").string());
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);

    const Rgb cold = rate::inspect::viridis(0);
    const Rgb hot = rate::inspect::viridis(255);
    const Rgb half = rate::inspect::viridis(128);
    // The left edge of a cell's lower half, clear of its rake arrow, which runs
    // through the centre with its head towards the top when the rake is 90.
    auto cell = [&](int panel, int il, int iw) {
        return image.at(px(layout.panel_x(panel) + (il - 1) * SnapshotLayout::cell),
                        px(layout.panel_y(panel) + (iw - 1) * SnapshotLayout::cell) + 3);
    };
    EXPECT_PRED2(near, cell(0, 5, 3), hot) << hex(cell(0, 5, 3));
    EXPECT_PRED2(near, cell(0, 30, 15), cold) << hex(cell(0, 30, 15));
    // W1 at the top and L1 at the left: the mirror images stay cold.
    EXPECT_PRED2(near, cell(0, 5, 20), cold) << hex(cell(0, 5, 20));
    EXPECT_PRED2(near, cell(0, 39, 3), cold) << hex(cell(0, 39, 3));
    EXPECT_PRED2(near, cell(46, 40, 20), half) << hex(cell(46, 40, 20));
    // The last panel holds both cells' peaks.
    EXPECT_PRED2(near, cell(47, 5, 3), hot) << hex(cell(47, 5, 3));
    EXPECT_PRED2(near, cell(47, 40, 20), half) << hex(cell(47, 40, 20));

    const int bar_y = px(layout.bar_y() + SnapshotLayout::bar_height / 2);
    const Rgb bar_left = image.at(px(layout.bar_x()) + 1, bar_y);
    const Rgb bar_right = image.at(px(layout.bar_x() + layout.bar_width()) - 2, bar_y);
    EXPECT_PRED2(near, bar_left, cold) << hex(bar_left);
    EXPECT_PRED2(near, bar_right, hot) << hex(bar_right);

    EXPECT_EQ(count_panels(image, cold, px(layout.panel_width()), px(layout.panel_height())), 48);
}

}  // namespace
