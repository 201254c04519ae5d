#pragma once
// The slip snapshots as one standalone SVG: a panel per time window of
// nw rows by nl columns of cells, W1 at the top and L1 at the left as in the
// tables, coloured by slip on one viridis scale shared by every panel; rake
// as short arrows where the slip exceeds a share of the peak; and a last
// panel with each subfault's peak slip over all windows, then a colour bar.
//
// Rake 0 points right (towards larger L) and rake 90 up (towards W1).

#include <rate/grid.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace rate::inspect {

// Where things stand, in the picture's own units (a cell is 10 by 10). The
// picture asks to be shown at `pixels_per_unit`.
struct SnapshotLayout {
    static constexpr int cell = 10;
    static constexpr int margin = 20;
    static constexpr int heading = 36;      // band of the picture's title
    static constexpr int panel_title = 24;  // band above each panel
    static constexpr int gap_x = 20;
    static constexpr int gap_y = 14;
    static constexpr int columns = 6;
    static constexpr int bar_step = 4;  // width of one colour level in the bar
    static constexpr int bar_height = 24;
    static constexpr double pixels_per_unit = 0.5;

    GridShape shape;
    int panels;

    [[nodiscard]] int panel_width() const noexcept { return shape.nl * cell; }
    [[nodiscard]] int panel_height() const noexcept { return shape.nw * cell; }
    // Top left corner of the cells of panel `index`, 0-based.
    [[nodiscard]] int panel_x(int index) const noexcept {
        return margin + (index % columns) * (panel_width() + gap_x);
    }
    [[nodiscard]] int panel_y(int index) const noexcept {
        return margin + heading + panel_title +
               (index / columns) * (panel_title + panel_height() + gap_y);
    }
    [[nodiscard]] int rows() const noexcept { return (panels + columns - 1) / columns; }
    [[nodiscard]] int bar_x() const noexcept { return margin; }
    [[nodiscard]] int bar_y() const noexcept {
        return margin + heading + rows() * (panel_title + panel_height() + gap_y) + 12;
    }
    [[nodiscard]] int bar_width() const noexcept { return 256 * bar_step; }
    [[nodiscard]] int width() const noexcept {
        return 2 * margin + columns * panel_width() + (columns - 1) * gap_x;
    }
    [[nodiscard]] int height() const noexcept { return bar_y() + bar_height + 30 + margin; }
};

// Share of the peak slip above which a cell gets its rake arrow.
inline constexpr double arrow_share = 0.1;

// `windows` are the tables of windows 1 to n; `name` labels the picture.
SnapshotLayout snapshot_layout(const std::vector<WindowTables>& windows);
std::string render_snapshots(const std::vector<WindowTables>& windows, std::string_view name);

}  // namespace rate::inspect
