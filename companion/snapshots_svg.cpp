/*
 * Writes the slip snapshots as one SVG string. render_snapshots fixes a single scale from the
 * largest finite slip over all windows, then writes, in order, the panel backgrounds and labels,
 * the cells, the rake arrows and the colour bar. draw_cells collects cells from every panel, the
 * peak panel included, into one shared CellPaths: one path per colour level and one for off-scale
 * cells. draw_arrows splits arrows into light and dark groups, so each group shares one stroke
 * colour and one arrowhead marker. append_number keeps path coordinates short.
 */
#include "snapshots_svg.hpp"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "colour_map.hpp"
#include "text_format.hpp"
#include "window_stats.hpp"

namespace rate::inspect {

namespace {

// Arrows are centred on the cell centre, so an 8-unit arrow leaves one unit free at each end.
constexpr double arrow_length = 8.0;   // units, within a 10-unit cell
constexpr int dark_arrow_level = 150;  // from here on a cell is light enough for black
// Grey for cells off the scale: NaN or negative infinity.
constexpr const char* not_finite_colour = "#bdbdbd";

std::string hex(Rgb c) {
    return format("#%02x%02x%02x", c.r, c.g, c.b);
}

// The quote is escaped too, so the result may also stand in an attribute. Control bytes, tab and
// newline included, become '?'.
std::string escape_xml(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // Control bytes are not allowed in XML 1.0 text.
                out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
        }
    }
    return out;
}

// One decimal, without the digits SVG path syntax can do without: "-.5", "3".
void append_number(std::string& out, double v) {
    // Worked numbers: -0.04 prints "-0.0", loses its sign and ".0", and appends "0"; -0.5 appends
    // "-.5" with no blank; 12.5 after "M3" gives "M3 12.5". If the formatted text would not fit in
    // 32 bytes, or formatting fails, nothing is appended.
    char text[32];
    int n = std::snprintf(text, sizeof text, "%.1f", v);
    if (n < 0 || n >= static_cast<int>(sizeof text)) return;
    const char* p = text;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
        --n;
    }
    if (n >= 2 && p[n - 2] == '.' && p[n - 1] == '0') n -= 2;  // "3.0" -> "3"
    if (n >= 2 && p[0] == '0' && p[1] == '.') {                // "0.5" -> ".5"
        ++p;
        --n;
    }
    if (n == 1 && p[0] == '0') negative = false;  // no "-0"
    // A minus sign separates numbers by itself; anything else needs a blank.
    if (!negative && !out.empty() &&
        (std::isdigit(static_cast<unsigned char>(out.back())) || out.back() == '.')) {
        out += ' ';
    }
    if (negative) out += '-';
    out.append(p, static_cast<std::size_t>(n));
}

// Cells as horizontal strokes one cell thick, one path per colour: runs of
// equal colour along a row merge into one stroke, which keeps the file small.
struct CellPaths {
    // level[i] holds the path data for colour level i. level[0] stays empty, because the panel
    // background already has that colour.
    std::array<std::string, colour_levels> level;
    std::string not_finite;

    // The stroke runs along the row's middle line, and the group's stroke-width of 10 makes it
    // cover the whole row: x=20, y=80, 3 cells gives "M20 85h30".
    void add_run(std::string& d, int x, int y, int cells) {
        append(d, "M%d %dh%d", x, y + SnapshotLayout::cell / 2, cells * SnapshotLayout::cell);
    }
};

// Scans each row from left to right and extends a run while the next cell maps to the same level,
// with -1 standing for off-scale. Each run then becomes one stroke, appended to the path shared by
// all panels.
void draw_cells(CellPaths& paths, const WindowTables& tables, const SnapshotLayout& layout,
                int panel, double top) {
    const GridShape shape = tables.shape();
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        const int y = layout.panel_y(panel) + (iw - 1) * SnapshotLayout::cell;
        std::int32_t il = 1;
        while (il <= shape.nl) {
            const double slip = tables.slip(il, iw);
            const bool on_scale = std::isfinite(slip) || slip > 0.0;  // +inf is off the top
            const int level = on_scale ? colour_level(slip, top) : -1;
            std::int32_t end = il + 1;
            while (end <= shape.nl) {
                const double next = tables.slip(end, iw);
                const bool next_on_scale = std::isfinite(next) || next > 0.0;
                if ((next_on_scale ? colour_level(next, top) : -1) != level) break;
                ++end;
            }
            const int x = layout.panel_x(panel) + (il - 1) * SnapshotLayout::cell;
            // Level 0 is the panel's background already.
            if (level < 0) {
                paths.add_run(paths.not_finite, x, y, end - il);
            } else if (level > 0) {
                paths.add_run(paths.level[static_cast<std::size_t>(level)], x, y, end - il);
            }
            il = end;
        }
    }
}

// Rake is in degrees. dy is negated because SVG y grows downward, so rake 90 points up. For cell
// L1 W1 of panel 0 at rake 0, the centre is (25, 85), and the path is "M21 85l8 0": dy is -0.0,
// which append_number writes as "0".
void draw_arrows(std::string& light, std::string& dark, const WindowTables& tables,
                 const SnapshotLayout& layout, int panel, double top) {
    const GridShape shape = tables.shape();
    const double pi = std::acos(-1.0);
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        for (std::int32_t il = 1; il <= shape.nl; ++il) {
            const double slip = tables.slip(il, iw);
            const double rake = tables.rake(il, iw);
            // Skips cells at or below arrow_share of top, NaN slips (the comparison is false) and
            // non-finite rakes.
            if (!(slip > arrow_share * top) || !std::isfinite(rake)) continue;
            const double dx = std::cos(rake * pi / 180.0) * arrow_length;
            const double dy = -std::sin(rake * pi / 180.0) * arrow_length;
            const double cx = layout.panel_x(panel) + (il - 0.5) * SnapshotLayout::cell;
            const double cy = layout.panel_y(panel) + (iw - 0.5) * SnapshotLayout::cell;
            // Cells at dark_arrow_level or above are light enough for a black arrow; darker cells
            // get a white one.
            std::string& out = colour_level(slip, top) >= dark_arrow_level ? dark : light;
            std::string d = "M";
            append_number(d, cx - dx / 2);
            append_number(d, cy - dy / 2);
            d += 'l';
            append_number(d, dx);
            append_number(d, dy);
            append(out, "<path d=\"%s\"/>", d.c_str());
        }
    }
    // A newline is added only if arrows were appended since the last one, so windows without
    // arrows add no blank lines.
    if (!light.empty() && light.back() == '>') light += '\n';
    if (!dark.empty() && dark.back() == '>') dark += '\n';
}

// Tick step of 1, 2 or 5 times a power of ten giving three to seven ticks.
double tick_step(double top) {
    const double power = std::pow(10.0, std::floor(std::log10(top)));
    for (double m : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0}) {
        if (top / (m * power) <= 7.0) return m * power;
    }
    return 10.0 * power;
}

void draw_colour_bar(std::string& out, const SnapshotLayout& layout, double top, bool scaled) {
    const int x0 = layout.bar_x();
    const int y0 = layout.bar_y();
    for (int level = 0; level < colour_levels; ++level) {
        append(out, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n",
               x0 + level * SnapshotLayout::bar_step, y0, SnapshotLayout::bar_step,
               SnapshotLayout::bar_height, hex(viridis(level)).c_str());
    }
    const int y1 = y0 + SnapshotLayout::bar_height;
    append(out, "<g font-size=\"16\" text-anchor=\"middle\" stroke=\"#000\">\n");
    const double step = tick_step(top);
    // The tolerance keeps a tick that equals top, and that rounding in i * step puts just above
    // it.
    for (int i = 0; i * step <= top * (1 + 1e-9); ++i) {
        const double value = i * step;
        // Ticks are placed linearly, so a tick at top lands at the bar's right end, x0 + 1024.
        const double x = x0 + value / top * layout.bar_width();
        append(out, "<path d=\"M%.1f %dv6\"/><text x=\"%.1f\" y=\"%d\" stroke=\"none\">%g</text>\n",
               x, y1, x, y1 + 22, value);
    }
    append(out, "</g>\n<text x=\"%d\" y=\"%d\" font-size=\"18\">slip (m)%s</text>\n",
           x0 + layout.bar_width() + 16, y0 + 18,
           scaled ? format(", peak %.5f", top).c_str() : ", every slip is zero");
}

}  // namespace

// The shape comes from the first window, and the extra panel is for the peak slip. With no windows
// the shape is 0 by 0 and there is one panel.
SnapshotLayout snapshot_layout(const std::vector<WindowTables>& windows) {
    const GridShape shape = windows.empty() ? GridShape{0, 0} : windows.front().shape();
    return {shape, static_cast<int>(windows.size()) + 1};
}

std::string render_snapshots(const std::vector<WindowTables>& windows, std::string_view name) {
    const SnapshotLayout layout = snapshot_layout(windows);
    const WindowTables peak = peak_slip_table(windows);
    // One scale for every panel, from zero to the largest finite slip; an
    // infinite slip stands at the top of it.
    double peak_value = 0.0;
    for (const WindowTables& tables : windows) {
        for (std::int32_t iw = 1; iw <= layout.shape.nw; ++iw) {
            for (std::int32_t il = 1; il <= layout.shape.nl; ++il) {
                const double slip = tables.slip(il, iw);
                // Only finite slips set the scale, so positive infinity and NaN cannot stretch it.
                if (std::isfinite(slip) && slip > peak_value) peak_value = slip;
            }
        }
    }
    const bool scaled = peak_value > 0.0;
    // When no slip is positive and finite, a top of 1 keeps value / top and log10(top) defined.
    const double top = scaled ? peak_value : 1.0;

    std::string out;
    // width and height are the viewBox size times pixels_per_unit, so a viewer shows the picture
    // at half its own units.
    append(out,
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
           "viewBox=\"0 0 %d %d\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n",
           static_cast<int>(layout.width() * SnapshotLayout::pixels_per_unit),
           static_cast<int>(layout.height() * SnapshotLayout::pixels_per_unit), layout.width(),
           layout.height());
    // Escaped once, for both the title element and the heading.
    const std::string title = escape_xml(name);
    append(out, "<title>Slip snapshots of %s</title>\n", title.c_str());
    // Two arrowheads, white-filled and black-filled, one for each arrow group below.
    out +=
        "<defs>"
        "<marker id=\"hl\" viewBox=\"0 0 10 10\" refX=\"7\" refY=\"5\" markerWidth=\"3.5\" "
        "markerHeight=\"3.5\" orient=\"auto\"><path d=\"M0 0L10 5L0 10z\" fill=\"#fff\"/></marker>"
        "<marker id=\"hd\" viewBox=\"0 0 10 10\" refX=\"7\" refY=\"5\" markerWidth=\"3.5\" "
        "markerHeight=\"3.5\" orient=\"auto\"><path d=\"M0 0L10 5L0 10z\" fill=\"#000\"/></marker>"
        "</defs>\n";
    append(out, "<rect width=\"%d\" height=\"%d\" fill=\"#fff\"/>\n", layout.width(),
           layout.height());
    append(out,
           "<text x=\"%d\" y=\"%d\" font-size=\"22\">%s: slip of each time window on one "
           "scale, and each subfault's peak; arrows show the rake where slip exceeds %g%% of "
           "the peak</text>\n",
           SnapshotLayout::margin, SnapshotLayout::margin + 22, title.c_str(), arrow_share * 100);

    const std::string background = hex(viridis(0));
    out += "<g font-size=\"16\">\n";
    // Backgrounds are painted in the level-0 colour, so level-0 cells need no path of their own.
    for (int panel = 0; panel < layout.panels; ++panel) {
        const bool last = panel == layout.panels - 1;
        append(out, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>",
               layout.panel_x(panel), layout.panel_y(panel), layout.panel_width(),
               layout.panel_height(), background.c_str());
        if (last) {
            append(out, "<text x=\"%d\" y=\"%d\">peak slip, all windows</text>\n",
                   layout.panel_x(panel), layout.panel_y(panel) - 7);
        } else {
            append(out, "<text x=\"%d\" y=\"%d\">window %d</text>\n", layout.panel_x(panel),
                   layout.panel_y(panel) - 7, panel + 1);
        }
    }
    out += "</g>\n";

    // Cell strokes come after the backgrounds, so they paint over them.
    CellPaths cells;
    for (std::size_t n = 0; n < windows.size(); ++n) {
        draw_cells(cells, windows[n], layout, static_cast<int>(n), top);
    }
    draw_cells(cells, peak, layout, layout.panels - 1, top);
    // crispEdges asks the renderer not to antialias, so adjacent rows meet without seams.
    out += "<g fill=\"none\" stroke-width=\"10\" shape-rendering=\"crispEdges\">\n";
    for (int level = 1; level < colour_levels; ++level) {
        const std::string& d = cells.level[static_cast<std::size_t>(level)];
        if (!d.empty())
            append(out, "<path stroke=\"%s\" d=\"%s\"/>\n", hex(viridis(level)).c_str(), d.c_str());
    }
    if (!cells.not_finite.empty()) {
        append(out, "<path stroke=\"%s\" d=\"%s\"/>\n", not_finite_colour,
               cells.not_finite.c_str());
    }
    out += "</g>\n";

    // Arrows are drawn only when the scale is real, and only on window panels; the peak panel gets
    // none.
    if (scaled) {
        std::string light;
        std::string dark;
        for (std::size_t n = 0; n < windows.size(); ++n) {
            draw_arrows(light, dark, windows[n], layout, static_cast<int>(n), top);
        }
        append(out,
               "<g fill=\"none\" stroke-width=\"1.3\" stroke=\"#fff\" "
               "marker-end=\"url(#hl)\">\n%s</g>\n",
               light.c_str());
        append(out,
               "<g fill=\"none\" stroke-width=\"1.3\" stroke=\"#000\" "
               "marker-end=\"url(#hd)\">\n%s</g>\n",
               dark.c_str());
    }
    // The colour bar comes last, below every panel row, at bar_y.
    draw_colour_bar(out, layout, top, scaled);
    out += "</svg>\n";
    return out;
}

}  // namespace rate::inspect
