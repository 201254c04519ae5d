// rate-inspect snapshots, final-slip and moment-rate, run as built: every
// picture in every format from the bundled example and from a tiny model,
// with and without a fault description; the same bytes run after run and
// on standard output; the words poppler reads in the PDF; the colours of
// known subfaults where the layout puts them; and every refusal, which
// leaves OUT as it was.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <optional>
#include <rate/grid.hpp>
#include <string>
#include <vector>

#include "figures/fault_map_figure.hpp"
#include "figures/picture_inputs.hpp"
#include "read/rate_file_model.hpp"
#include "support/picture_reading.hpp"
#include "support/rate_text.hpp"
#include "support/test_support.hpp"

namespace fs = std::filesystem;
using namespace rate::inspect;
using rate::testing::read_file;
using rate::testing::run_program;
using rate::testing::RunResult;
using rate::testing::TempDir;
using rate::testing::write_file;

namespace {

std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A 4 x 6 model that slips in three windows, along rake 35:
//   window 1: W2 L5 2 m;  window 2: W3 L2 0.5 m;  window 3: W1 L1 1 m
// so the final slip is 2 m at W2 L5, 1 m at W1 L1 and 0.5 m at W3 L2.
constexpr rate::GridShape tiny_shape{4, 6};

rate::Grid tiny_grid() {
    rate::Grid grid = rate::Grid::allocate(tiny_shape).value();
    grid.slp35(2, 5, 2) = 4.0;
    grid.slp35(3, 2, 3) = 1.0;
    grid.slp35(4, 1, 1) = 2.0;
    return grid;
}

// Its fault: 2 km subfaults, hypocentre W3 L3, half a second a sample.
constexpr const char* tiny_fault =
    "rows = 4\n"
    "columns = 6\n"
    "strike_deg = 30.0\n"
    "dip_deg = 45.0\n"
    "subfault_length_km = 2.0\n"
    "subfault_width_km = 2.0\n"
    "top_depth_km = 1.0\n"
    "sample_interval_s = 0.5\n"
    "rigidity_pa = 3.0e10\n"
    "[hypocentre]\n"
    "w = 3\n"
    "l = 3\n"
    "latitude_deg = 38.0\n"
    "longitude_deg = 142.0\n";

// The fault description without the line that sets `key`.
std::string tiny_fault_without(const std::string& key) {
    std::string text;
    for (std::size_t at = 0; at < std::string(tiny_fault).size();) {
        const std::string all = tiny_fault;
        const std::size_t end = all.find('\n', at) + 1;
        const std::string line = all.substr(at, end - at);
        if (!line.starts_with(key + " ")) text += line;
        at = end;
    }
    return text;
}

// Writes model.dat and fault.toml: the example's or the tiny model's.
void write_inputs(const TempDir& dir, bool example) {
    if (example) {
        write_file(dir / "model.dat", read_file(EXAMPLE_INPUT));
        write_file(dir / "fault.toml", read_file(EXAMPLE_FAULT));
    } else {
        write_file(dir / "model.dat",
                   rate::testing::join_lines(rate::testing::rate_file_lines(tiny_grid()), "\n"));
        write_file(dir / "fault.toml", tiny_fault);
    }
}

// What a picture's file says of its printed size, in points: a PNG's
// pixels at its dpi (300 unless asked).
std::pair<double, double> page_size(FigureFormat format, const std::string& bytes,
                                    double dpi = 300.0) {
    switch (format) {
        case FigureFormat::png: {
            const std::pair<int, int> px = rate::testing::png_size(bytes);
            return {px.first * 72.0 / dpi, px.second * 72.0 / dpi};
        }
        case FigureFormat::svg: {
            const std::size_t w = bytes.find(" width=\"");
            const std::size_t h = bytes.find(" height=\"");
            if (w == std::string::npos || h == std::string::npos) return {0, 0};
            EXPECT_EQ(bytes.substr(w + 8).find("pt\""), bytes.substr(w + 8).find('"') - 2);
            return {std::stod(bytes.substr(w + 8)), std::stod(bytes.substr(h + 9))};
        }
        case FigureFormat::pdf: {
            const std::size_t box = bytes.find("/MediaBox [ 0 0 ");
            if (box == std::string::npos) return {0, 0};
            std::size_t used = 0;
            const double width = std::stod(bytes.substr(box + 16), &used);
            return {width, std::stod(bytes.substr(box + 16 + used))};
        }
    }
    return {0, 0};
}

const char* magic_of(FigureFormat format) {
    switch (format) {
        case FigureFormat::svg:
            return "<?xml";
        case FigureFormat::pdf:
            return "%PDF-";
        case FigureFormat::png:
            return "\x89PNG\r\n\x1a\n";
    }
    return "";
}

struct RunCase {
    const char* name;
    const char* command;
    bool example;
    bool fault;
    std::vector<const char*> words;   // in the PDF's text
    std::vector<const char*> absent;  // not in it
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

// Without a fault description the maps count subfaults and the panels
// windows; with one they measure km, and the example's windows take 1 s.
const RunCase run_cases[] = {
    {"snapshots_of_the_example_with_fault",
     "snapshots",
     true,
     true,
     {"model: slip in each time window", "window 1, t = 1 s", "window 31, t = 31 s",
      "along strike (km)", "depth (km)", "hypocentre", "strike 312°"},
     {"column L", "window 2,"}},
    {"snapshots_of_the_example_without_fault",
     "snapshots",
     true,
     false,
     {"window 1", "window 31", "column L, along strike", "row W, down dip", "final slip"},
     {"(km)", "t = ", "hypocentre"}},
    {"snapshots_of_the_tiny_model_with_fault",
     "snapshots",
     false,
     true,
     {"window 1, t = 0.5 s", "window 3, t = 1.5 s", "down dip (km)"},
     {"window 4"}},
    {"snapshots_of_the_tiny_model_without_fault",
     "snapshots",
     false,
     false,
     {"window 3", "row W, down dip"},
     {"(km)", "window 4"}},
    {"final_slip_of_the_example_with_fault",
     "final-slip",
     true,
     true,
     {"model: final slip", "rupture onset, every 5 s", "along strike (km)", "hypocentre"},
     {"column L"}},
    {"final_slip_of_the_example_without_fault",
     "final-slip",
     true,
     false,
     {"model: final slip", "column L, along strike"},
     {"(km)", "rupture onset", "hypocentre"}},
    {"final_slip_of_the_tiny_model_with_fault",
     "final-slip",
     false,
     true,
     {"final slip (m)", "depth (km)", "hypocentre"},
     {"column L"}},
    {"final_slip_of_the_tiny_model_without_fault",
     "final-slip",
     false,
     false,
     {"final slip (m)", "row W, down dip"},
     {"(km)"}},
    // M0 of the example: 3e10 Pa * 4e6 m2 * its summed slip.
    {"moment_rate_of_the_example_with_fault",
     "moment-rate",
     true,
     true,
     {"model: moment-rate function", "moment rate (10", "time (s)", "Mw 7.27"},
     {"sum of slip"}},
    {"moment_rate_of_the_example_without_fault",
     "moment-rate",
     true,
     false,
     {"model: sum of slip per window", "sum of slip (m)", "window"},
     {"Mw", "moment rate"}},
    // M0 = 3e10 * 4e6 * (2 + 0.5 + 1) = 4.2e17 N m; the peak, window 1's
    // 2.4e17 N m, over half a second.
    {"moment_rate_of_the_tiny_model_with_fault",
     "moment-rate",
     false,
     true,
     {"M0 = 4.20 × 10¹⁷ N m", "Peak moment rate 4.80 × 10¹⁷ N m/s at t = 0.5 s"},
     {"sum of slip"}},
    // The example lies off the Pacific coast of Tohoku, the tiny model near it.
    {"map_of_the_example",
     "map",
     true,
     true,
     {"model: final slip on the map", "142.5°E", "38.0°N", "50 km", "epicentre",
      "top edge of the fault", "38.10°N 142.86°E"},
     {"°W", "°S", "column L"}},
    {"map_of_the_tiny_model",
     "map",
     false,
     true,
     {"model: final slip on the map", "°E", "°N", " km", "epicentre"},
     {"°W", "°S"}},
    {"moment_rate_of_the_tiny_model_without_fault",
     "moment-rate",
     false,
     false,
     {"Peak 2 m in window", "3.5 m over all windows"},
     {"Mw"}},
};

class PictureRuns : public ::testing::TestWithParam<RunCase> {};

// The words a PDF's text holds, and those it must not.
void expect_words(const fs::path& pdf, const std::vector<const char*>& words,
                  const std::vector<const char*>& absent) {
    std::string error;
    const std::optional<std::string> text = rate::testing::pdf_text(pdf, error);
    ASSERT_TRUE(text) << error;
    for (const char* word : words)
        EXPECT_NE(text->find(word), std::string::npos) << "'" << word << "' in\n" << *text;
    for (const char* word : absent)
        EXPECT_EQ(text->find(word), std::string::npos) << "'" << word << "' in\n" << *text;
}

// Each format to a file and, run again, to standard output: the same bytes,
// on a page of the same size in all three; nothing on standard error and
// nothing left beside the picture.
TEST_P(PictureRuns, DrawEveryFormatTheSameRunAfterRun) {
    const RunCase& c = GetParam();
    TempDir dir;
    write_inputs(dir, c.example);
    std::vector<std::string> common = {c.command, "model.dat"};
    if (!c.example) common.insert(common.end(), {"--grid", "4x6"});
    if (c.fault) common.insert(common.end(), {"--fault", "fault.toml"});

    std::optional<std::pair<double, double>> size;
    for (FigureFormat format : {FigureFormat::svg, FigureFormat::pdf, FigureFormat::png}) {
        const std::string extension = extension_of(format);
        SCOPED_TRACE(extension);
        const std::string name = std::string("picture.") + extension;
        std::vector<std::string> to_file = common;
        to_file.insert(to_file.end(), {"-o", name});
        const RunResult r = run_program(RATE_INSPECT_PATH, to_file, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "");
        const std::string bytes = read_file(dir / name);
        EXPECT_TRUE(bytes.starts_with(magic_of(format)));

        std::vector<std::string> piped = common;
        piped.insert(piped.end(), {"-o", "-", "--format", extension});
        const RunResult p = run_program(RATE_INSPECT_PATH, piped, dir.path());
        ASSERT_EQ(p.status, 0) << p.err;
        EXPECT_TRUE(p.out == bytes) << "standard output differs from the file";

        // 17.4 cm wide, and as high in every format (a PNG to its last pixel).
        const std::pair<double, double> here = page_size(format, bytes);
        EXPECT_NEAR(here.first, 17.4 / 2.54 * 72, 72.0 / 300);
        if (!size) size = here;
        EXPECT_NEAR(here.second, size->second, 72.0 / 300);
    }
    EXPECT_EQ(listing(dir.path()),
              (std::vector<std::string>{"fault.toml", "model.dat", "picture.pdf", "picture.png",
                                        "picture.svg"}));
    // A date would make two runs a second apart differ.
    EXPECT_EQ(read_file(dir / "picture.pdf").find("CreationDate"), std::string::npos);

    if (!rate::testing::have_pdftotext())
        GTEST_SKIP() << "pdftotext not found (install Debian's poppler-utils)";
    expect_words(dir / "picture.pdf", c.words, c.absent);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureRuns, ::testing::ValuesIn(run_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// 9 pt text at 96 dpi: a PNG's pixel is a layout unit.
PictureStyle on_screen() {
    PictureStyle style;
    style.dpi = 96;
    return style;
}

// Printed as asked: the PDF's page and the SVG are the width asked in
// points, the PNG that width at its dpi, which its pHYs chunk says; the title
// is the file's stem, the one given, or none.
struct PrintRun {
    const char* name;
    std::vector<std::string> args;
    double width_cm;
    int dpi;
    const char* heading;  // in the PDF's text; "" for none
};

void PrintTo(const PrintRun& c, std::ostream* os) {
    *os << c.name;
}

const PrintRun print_runs[] = {
    {"by_default", {}, 17.4, 300, "model: final slip"},
    {"single_column", {"--column", "single"}, 8.5, 300, "model: final slip"},
    {"double_column_at_150_dpi",
     {"--column", "double", "--dpi", "150"},
     17.4,
     150,
     "model: final slip"},
    {"a_width_and_a_title",
     {"--width", "12", "--title", "Tohoku-oki"},
     12.0,
     300,
     "Tohoku-oki: final slip"},
    {"no_title", {"--title", "", "--font-size", "7"}, 17.4, 300, ""},
};

class PicturePrint : public ::testing::TestWithParam<PrintRun> {};

TEST_P(PicturePrint, ThePageIsTheWidthAsked) {
    const PrintRun& c = GetParam();
    TempDir dir;
    write_inputs(dir, true);
    const double width_pt = c.width_cm / 2.54 * 72.0;
    for (FigureFormat format : {FigureFormat::pdf, FigureFormat::svg, FigureFormat::png}) {
        SCOPED_TRACE(extension_of(format));
        const std::string name = std::string("slip.") + extension_of(format);
        std::vector<std::string> args = {"final-slip", "model.dat", "--fault",
                                         "fault.toml", "-o",        name};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = run_program(RATE_INSPECT_PATH, args, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string bytes = read_file(dir / name);
        if (format == FigureFormat::png) {
            EXPECT_EQ(rate::testing::png_size(bytes).first,
                      static_cast<int>(std::ceil(c.width_cm / 2.54 * c.dpi)));
            EXPECT_EQ(rate::testing::png_dpi(bytes), c.dpi);
        } else {
            EXPECT_NEAR(page_size(format, bytes).first, width_pt, 1e-3);
        }
    }
    if (!rate::testing::have_pdftotext())
        GTEST_SKIP() << "pdftotext not found (install Debian's poppler-utils)";
    std::string error;
    const std::optional<std::string> text = rate::testing::pdf_text(dir / "slip.pdf", error);
    ASSERT_TRUE(text) << error;
    if (*c.heading != '\0') {
        EXPECT_NE(text->find(c.heading), std::string::npos) << *text;
    } else {
        EXPECT_EQ(text->find(": final slip"), std::string::npos) << *text;
    }
    // Never a folder in the title.
    EXPECT_EQ(text->find("model.dat"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PicturePrint, ::testing::ValuesIn(print_runs),
                         [](const auto& info) { return std::string(info.param.name); });

// A picture that cannot be printed as asked is refused before OUT is
// opened, with the reason; OUT keeps its bytes.
TEST(PictureRefusals, WhatCannotBePrintedAsAsked) {
    struct Case {
        std::vector<std::string> args;
        const char* err;  // standard error, or how it starts when it ends in "..."
    };
    const Case cases[] = {
        // Before the rate file is read: no layout prints a million columns.
        {{"--grid", "1x1000000"},
         "rate-inspect: a map of 1 x 1000000 subfaults cannot be printed 17.4 cm wide: its cells "
         "would be 0.00049 pt at most, below the 0.05 pt a printer shows\n"},
        {{"--width", "5", "--font-size", "12"},
         "rate-inspect: text of 12 pt does not fit a picture 5 cm wide; at that width, give "
         "--font-size 7.0 at most\n"},
        // 60 cm at 1200 dpi: 28347 pixels across.
        {{"--width", "60", "--dpi", "1200"}, "rate-inspect: a PNG of 28347 x ..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.at(1));
        TempDir dir;
        write_inputs(dir, true);
        write_file(dir / "old.png", "old picture");
        std::vector<std::string> args = {"final-slip", "model.dat", "-o", "old.png"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = run_program(RATE_INSPECT_PATH, args, dir.path());
        EXPECT_EQ(r.status, 1);
        const std::string err = c.err;
        if (err.ends_with("...")) {
            EXPECT_TRUE(r.err.starts_with(err.substr(0, err.size() - 3))) << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        } else {
            EXPECT_EQ(r.err, err);
        }
        EXPECT_EQ(read_file(dir / "old.png"), "old picture");
        EXPECT_EQ(listing(dir.path()),
                  (std::vector<std::string>{"fault.toml", "model.dat", "old.png"}));
    }
}

// A fault that lies nearly flat (dip 1e-300 degrees, in range) spans 2e20
// km of depth: the axes' ticks and labels stay bounded, and every map is
// drawn.
TEST(PictureRefusals, ANearlyFlatFaultIsDrawn) {
    TempDir dir;
    write_inputs(dir, false);
    write_file(dir / "fault.toml", "dip_deg = 1e-300\n" + tiny_fault_without("dip_deg"));
    for (const char* command : {"final-slip", "snapshots"}) {
        SCOPED_TRACE(command);
        const RunResult r = run_program(
            RATE_INSPECT_PATH, {command, "model.dat", "--fault", "fault.toml", "-o", "flat.png"},
            dir.path());
        EXPECT_EQ(r.status, 0) << r.err;
    }
}

// What the tiny fault lends the pictures, as the program reads it.
PictureFault tiny_picture_fault() {
    PictureFault fault;
    fault.geometry = FaultGeometry{tiny_shape, 30.0, 45.0, 2.0, 2.0, 1.0};
    fault.hypocentre = SubfaultIndex{3, 3};
    fault.sample_interval_s = 0.5;
    return fault;
}

struct Spot {
    std::string what;
    double x;
    double y;
    int level;  // viridis level; -1 for a dark line
};

// Inside a cell, clear of its arrow (through the centre): three pixels in
// from its lower left corner.
Spot cell_spot(const std::string& what, const MapFrame& f, std::int32_t iw, std::int32_t il,
               int level) {
    const Box c = f.cell(il, iw);
    return {what, c.x + 3.0, c.bottom() - 3.0, level};
}

void check_spots(const rate::testing::Image& image, const std::vector<Spot>& spots) {
    for (const Spot& spot : spots) {
        const Rgb p = image.at(static_cast<int>(spot.x), static_cast<int>(spot.y));
        const std::string seen = rate::testing::hex(p);
        if (spot.level < 0) {
            EXPECT_LT(std::max({p.r, p.g, p.b}), 90) << spot.what << ": " << seen;
            continue;
        }
        const rate::testing::NearestLevel n = rate::testing::nearest_level(p);
        EXPECT_LE(n.distance, 6) << spot.what << ": not a viridis colour, " << seen;
        EXPECT_NEAR(n.level, spot.level, 4) << spot.what << ": " << seen;
    }
}

// The model's slip where the layout puts each subfault, W1 at the top and
// L1 at the left: the windows chosen, their scale capped, the final slip on
// a scale of its own, the hypocentre's open star over its cell.
TEST(PicturePixels, TheTinyModelsSlipWhereItLies) {
    TempDir dir;
    write_inputs(dir, false);
    const rate::Grid grid = tiny_grid();
    const KinematicModel model = rate_file_model(grid, "model.dat");
    const PictureFault fault = tiny_picture_fault();
    {
        SCOPED_TRACE("snapshots");
        const RunResult r = run_program(
            RATE_INSPECT_PATH,
            {"snapshots", "model.dat", "--grid", "4x6", "--fault", "fault.toml", "--windows", "2-3",
             "--max", "0.25", "--final-max", "4", "--dpi", "96", "-o", "snapshots.png"},
            dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const SnapshotsLayout layout = snapshots_layout(
            snapshots_input(model, fault, {WindowSelection{2, 3, 1}, 0.25, 4.0}, on_screen()));
        ASSERT_EQ(layout.panels.size(), 3u);
        const MapFrame& w2 = layout.panels[0].frame;
        const MapFrame& w3 = layout.panels[1].frame;
        const MapFrame& final = layout.panels[2].frame;
        const rate::testing::Image image =
            rate::testing::decode_png(read_file(dir / "snapshots.png"));
        ASSERT_EQ(image.width, static_cast<int>(std::ceil(layout.page.width)));
        const Box star = w2.cell(3, 3);
        check_spots(
            image,
            {cell_spot("window 2, W3 L2: 0.5 m above the 0.25 m top", w2, 3, 2, 255),
             cell_spot("window 2, W2 L5 slipped in window 1", w2, 2, 5, 0),
             cell_spot("window 2, W2 L2: W1 is on top", w2, 2, 2, 0),
             cell_spot("window 3, W1 L1", w3, 1, 1, 255),
             cell_spot("window 3, W1 L6: L1 is on the left", w3, 1, 6, 0),
             cell_spot("final slip, W2 L5: 2 of the 4 m top", final, 2, 5, 128),
             cell_spot("final slip, W1 L1: 1 of 4 m", final, 1, 1, 64),
             cell_spot("final slip, W3 L2: 0.5 of 4 m", final, 3, 2, 32),
             {"the star's top point", star.x + star.w / 2,
              star.y + star.h / 2 - star_radius_for(star.w, star.h, layout.star_radius) + 1.2, -1},
             {"the hypocentre's cell within its star", star.x + star.w / 2,
              star.y + star.h / 2 + 0.5, 0}});
    }
    {
        SCOPED_TRACE("final slip");
        // No --grid: the description's rows and columns are the grid.
        const RunResult r = run_program(
            RATE_INSPECT_PATH,
            {"final-slip", "model.dat", "--fault", "fault.toml", "--dpi", "96", "-o", "final.png"},
            dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const FinalSlipLayout layout =
            final_slip_layout(final_slip_input(model, fault, {}, on_screen()));
        const MapFrame& f = layout.frame;
        const rate::testing::Image image = rate::testing::decode_png(read_file(dir / "final.png"));
        ASSERT_EQ(image.width, static_cast<int>(std::ceil(layout.page.width)));
        check_spots(image, {cell_spot("W2 L5 at the top", f, 2, 5, 255),
                            cell_spot("W1 L1 half the top", f, 1, 1, 128),
                            cell_spot("W3 L2 a quarter", f, 3, 2, 64),
                            cell_spot("W3 L5: W1 is on top", f, 3, 5, 0),
                            cell_spot("W2 L2: L1 is on the left", f, 2, 2, 0)});
    }
}

// A fault description that lacks what a picture only could use: drawn
// without it, with the description's own words and what is left out.
struct NoteCase {
    const char* name;
    const char* command;
    const char* removed;  // the key left out of the tiny fault
    const char* note;     // standard error, whole; "" for none
    std::vector<const char*> words;
    std::vector<const char*> absent;
};

void PrintTo(const NoteCase& c, std::ostream* os) {
    *os << c.name;
}

const NoteCase note_cases[] = {
    {"snapshots_without_the_interval",
     "snapshots",
     "sample_interval_s",
     "fault.toml: sample_interval_s: missing; times need it; the panels show no times\n",
     {"window 1", "along strike (km)"},
     {"t = "}},
    {"final_slip_without_the_interval",
     "final-slip",
     "sample_interval_s",
     "fault.toml: sample_interval_s: missing; times need it; no rupture-onset contours\n",
     {"along strike (km)", "hypocentre"},
     {"rupture onset"}},
    {"final_slip_without_the_strike",
     "final-slip",
     "strike_deg",
     "fault.toml: strike_deg: missing; positions need it; the maps show W and L, not km\n",
     {"column L, along strike"},
     {"(km)", "hypocentre"}},
    // The maps lie on the plane: the hypocentre's place on the Earth is not needed.
    {"snapshots_without_a_longitude",
     "snapshots",
     "longitude_deg",
     "",
     {"along strike (km)", "window 1, t = 0.5 s"},
     {"row W, down dip"}},
    // The moment needs neither strike nor hypocentre.
    {"moment_rate_without_the_strike", "moment-rate", "strike_deg", "", {"Mw"}, {"sum of slip"}},
};

class PictureNotes : public ::testing::TestWithParam<NoteCase> {};

TEST_P(PictureNotes, DrawWithoutWhatTheDescriptionLacks) {
    const NoteCase& c = GetParam();
    TempDir dir;
    write_inputs(dir, false);
    write_file(dir / "fault.toml", tiny_fault_without(c.removed));
    const RunResult r = run_program(
        RATE_INSPECT_PATH,
        {c.command, "model.dat", "--grid", "4x6", "--fault", "fault.toml", "-o", "picture.pdf"},
        dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, c.note);
    if (!rate::testing::have_pdftotext())
        GTEST_SKIP() << "pdftotext not found (install Debian's poppler-utils)";
    expect_words(dir / "picture.pdf", c.words, c.absent);
}

INSTANTIATE_TEST_SUITE_P(Faults, PictureNotes, ::testing::ValuesIn(note_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Refusals: bad usage (2) for the output's name and for the fault
// description, bad input (1) for the rate file and the output's folder.
// OUT keeps its old bytes and nothing is left beside it.
struct RefusalCase {
    const char* name;
    std::vector<std::string> args;  // after the command
    const char* fault;              // fault.toml's text; nullptr: the tiny fault
    bool broken_model;              // model.dat with a typo the converter refuses
    int status;
    const char* err;  // standard error, whole; nullptr: check's diagnostic
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

const RefusalCase refusal_cases[] = {
    // Before anything is read: neither the broken model nor the broken
    // description is reached.
    {"extension_checked_first",
     {"-o", "old.jpg"},
     "dip_deg = 95\n",
     true,
     2,
     "rate-inspect: --output: 'old.jpg' needs the extension .svg, .pdf or .png, which chooses "
     "the format\n"
     "usage: rate-inspect final-slip [OPTIONS] [FILE]\n"
     "run 'rate-inspect final-slip --help' for more\n"},
    {"fault_out_of_range",
     {"-o", "old.png"},
     "rows = 4\ncolumns = 6\ndip_deg = 95\n",
     false,
     2,
     "fault.toml:3:11: dip_deg: expected a number in (0, 90], got 95\n"},
    {"fault_of_a_mistyped_key",
     {"-o", "old.png"},
     "rows = 4\ncolumns = 6\nstrike = 30\n",
     false,
     2,
     "fault.toml:3:1: strike: unknown key; expected one of rows, columns, strike_deg, dip_deg, "
     "subfault_length_km, subfault_width_km, top_depth_km, sample_interval_s, rigidity_pa, "
     "rigidity, vs_km_s, vs, density_g_cm3, density, hypocentre, event\n"},
    {"fault_not_toml", {"-o", "old.png"}, "rows = = 4\n", false, 2, nullptr},
    // Checked before the rate file: a description for the wrong grid.
    {"fault_for_another_grid",
     {"-o", "old.png"},
     "rows = 22\ncolumns = 6\n",
     true,
     2,
     "fault.toml:1:8: rows: expected 4 as --grid 4x6 gives, got 22\n"},
    {"broken_rate_file", {"-o", "old.png"}, nullptr, true, 1, nullptr},
    {"missing_folder",
     {"-o", "no/such.png"},
     nullptr,
     false,
     1,
     "rate-inspect: cannot write no/such.png: No such file or directory\n"},
};

class PictureRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PictureRefusals, LeaveOutAsItWas) {
    const RefusalCase& c = GetParam();
    TempDir dir;
    write_inputs(dir, false);
    if (c.fault != nullptr) write_file(dir / "fault.toml", c.fault);
    if (c.broken_model) {
        std::string text = read_file(dir / "model.dat");
        text.replace(text.find(" 0"), 2, " 0R");
        write_file(dir / "model.dat", text);
    }
    for (const char* name : {"old.jpg", "old.png"})
        write_file(dir / name, "old picture");
    const std::vector<std::string> before = listing(dir.path());

    std::vector<std::string> args = {"final-slip", "model.dat", "--grid",
                                     "4x6",        "--fault",   "fault.toml"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = run_program(RATE_INSPECT_PATH, args, dir.path());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    if (c.err != nullptr) {
        EXPECT_EQ(r.err, c.err);
    } else if (c.broken_model) {
        const RunResult checked =
            run_program(RATE_INSPECT_PATH, {"check", "model.dat", "--grid", "4x6"}, dir.path());
        EXPECT_EQ(checked.status, 1);
        EXPECT_TRUE(r.err.starts_with("model.dat:")) << r.err;
        EXPECT_EQ(r.err, checked.err);
    } else {
        // TOML's own words, after the file and the place.
        EXPECT_TRUE(r.err.starts_with("fault.toml:1:")) << r.err;
        EXPECT_NE(r.err.find(": not TOML: "), std::string::npos) << r.err;
    }
    for (const char* name : {"old.jpg", "old.png"})
        EXPECT_EQ(read_file(dir / name), "old picture") << name;
    EXPECT_EQ(listing(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureRefusals, ::testing::ValuesIn(refusal_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// snapshots --animate: a frame a window, from the first that slips to the
// last (windows 1 to 3 of the tiny model), at 96 dpi unless asked, as giflib
// and libwebp's own decoders read them back.
TEST(PictureAnimation, AFrameAWindowInGifAndWebp) {
    TempDir dir;
    write_inputs(dir, false);
    for (const char* name : {"rupture.gif", "rupture.webp"}) {
        SCOPED_TRACE(name);
        const RunResult r = run_program(RATE_INSPECT_PATH,
                                        {"snapshots", "model.dat", "--grid", "4x6", "--fault",
                                         "fault.toml", "--animate", "-o", name},
                                        dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const rate::testing::Animation animation =
            rate::testing::decode_animation(read_file(dir / name));
        EXPECT_EQ(animation.frames, 3);
        EXPECT_EQ(animation.width, static_cast<int>(std::ceil(17.4 / 2.54 * 96)));
        EXPECT_GT(animation.height, 100);
        EXPECT_TRUE(animation.loops);
    }
    // --windows chooses the frames.
    const RunResult r = run_program(RATE_INSPECT_PATH,
                                    {"snapshots", "model.dat", "--grid", "4x6", "--windows", "2-5",
                                     "--animate", "--dpi", "50", "-o", "four.gif"},
                                    dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const rate::testing::Animation four =
        rate::testing::decode_animation(read_file(dir / "four.gif"));
    EXPECT_EQ(four.frames, 4);
    EXPECT_EQ(four.width, static_cast<int>(std::ceil(17.4 / 2.54 * 50)));
}

// map cannot do without a description's positions, the hypocentre's
// latitude and longitude included: bad usage without them.
TEST(PictureRefusals, TheMapNeedsThePositions) {
    TempDir dir;
    write_inputs(dir, false);
    const RunResult none = run_program(
        RATE_INSPECT_PATH, {"map", "model.dat", "--grid", "4x6", "-o", "map.svg"}, dir.path());
    // Known once the file is read: an FSP or SRF places itself.
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, "rate-inspect: map needs --fault: where the fault lies on the Earth\n");
    write_file(dir / "fault.toml", tiny_fault_without("longitude_deg"));
    const RunResult partial =
        run_program(RATE_INSPECT_PATH,
                    {"map", "model.dat", "--fault", "fault.toml", "-o", "map.svg"}, dir.path());
    EXPECT_EQ(partial.status, 2);
    EXPECT_EQ(partial.err, "fault.toml: hypocentre.longitude_deg: missing; positions need it\n");
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"fault.toml", "model.dat"}));
}

// The map as a reader sees it at a pixel a unit: the fault's cells in
// viridis, the coast west of them at their latitudes and open sea to their
// east.
TEST(PicturePixels, TheExamplesMapLiesOffTheCoast) {
    TempDir dir;
    write_inputs(dir, true);
    const RunResult r = run_program(
        RATE_INSPECT_PATH,
        {"map", "model.dat", "--fault", "fault.toml", "--dpi", "96", "-o", "map.png"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const rate::testing::Image image = rate::testing::decode_png(read_file(dir / "map.png"));
    PictureStyle style = on_screen();
    const FaultMapInput input{
        "model",          {}, {{22, 43}, 312.0, 16.0, 2.0, 2.0, 2.124}, {14, 11, 38.10, 142.86}, {},
        print_size(style)};
    FaultMapInput with_slip = input;
    with_slip.final_slip = SubfaultField::zeros({22, 43});
    const FaultMapLayout layout = fault_map_layout(with_slip);
    ASSERT_FALSE(layout.refusal) << *layout.refusal;
    ASSERT_EQ(image.width, static_cast<int>(std::ceil(layout.page.width)));
    // The middle of the fault, between the corners of W1 L1 and W22 L43.
    const MapPoint a = layout.corners.front();
    const MapPoint b = layout.corners.back();
    const Rgb middle =
        image.at(static_cast<int>((a.x + b.x) / 2), static_cast<int>((a.y + b.y) / 2));
    EXPECT_LE(rate::testing::nearest_level(middle).distance, 6) << rate::testing::hex(middle);
    // Along the rows the fault spans: grey coast pixels west of it, none east.
    double west = layout.map.right();
    double east = layout.map.x;
    double top = layout.map.bottom();
    double bottom = layout.map.y;
    for (const MapPoint& p : layout.corners) {
        west = std::min(west, p.x);
        east = std::max(east, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    int coast_west = 0;
    int coast_east = 0;
    for (int y = static_cast<int>(top); y <= static_cast<int>(bottom); ++y) {
        for (int x = static_cast<int>(layout.map.x) + 2;
             x < static_cast<int>(layout.map.right()) - 2; ++x) {
            const Rgb p = image.at(x, y);
            const bool grey = std::max({p.r, p.g, p.b}) < 200 && p.r == p.g && p.g == p.b;
            if (grey && x < west) ++coast_west;
            if (grey && x > east + 10) ++coast_east;
        }
    }
    EXPECT_GT(coast_west, 0);
    EXPECT_EQ(coast_east, 0);
}

// moment-rate cannot do without the moment: a description that lacks it
// is bad usage, whatever else it holds.
TEST(PictureRefusals, MomentRateNeedsTheRigidity) {
    TempDir dir;
    write_inputs(dir, false);
    write_file(dir / "fault.toml", tiny_fault_without("rigidity_pa"));
    const RunResult r = run_program(
        RATE_INSPECT_PATH,
        {"moment-rate", "model.dat", "--grid", "4x6", "--fault", "fault.toml", "-o", "rate.svg"},
        dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "fault.toml: rigidity_pa: missing; the moment needs it, or a rigidity table by "
              "depth\n");
    EXPECT_FALSE(fs::exists(dir / "rate.svg"));
}

// A write that fails part-way (files limited to 10,000 bytes, SIGXFSZ
// ignored, like a disk that fills up) leaves the old picture whole.
TEST(PictureRefusals, AFailedWriteLeavesOutAsItWas) {
    TempDir dir;
    write_inputs(dir, true);
    write_file(dir / "slip.png", "old picture");
    const RunResult r = rate::testing::run_in_child([&] {
        const rlimit limit{10'000, 10'000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_IGN);
        if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
        ::execl(RATE_INSPECT_PATH, RATE_INSPECT_PATH, "final-slip", "model.dat", "-o", "slip.png",
                static_cast<char*>(nullptr));
        ::_exit(127);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "rate-inspect: cannot write slip.png: File too large\n");
    EXPECT_EQ(read_file(dir / "slip.png"), "old picture");
    EXPECT_EQ(listing(dir.path()),
              (std::vector<std::string>{"fault.toml", "model.dat", "slip.png"}));
}

// The SVG stands alone: no script and nothing fetched from elsewhere; its
// references are to its own glyphs and the images it holds (the maps' cells).
TEST(PictureRuns, TheSvgStandsAlone) {
    TempDir dir;
    write_inputs(dir, false);
    const RunResult r =
        run_program(RATE_INSPECT_PATH,
                    {"snapshots", "model.dat", "--grid", "4x6", "--fault", "fault.toml", "-o", "-"},
                    dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.ends_with("</svg>\n"));
    EXPECT_EQ(r.out.find("<script"), std::string::npos);
    EXPECT_EQ(r.out.find("url(http"), std::string::npos);
    int images = 0;
    for (std::size_t at = r.out.find("href=\""); at != std::string::npos;
         at = r.out.find("href=\"", at + 1)) {
        const std::string target = r.out.substr(at + 6, 22);
        if (target == "data:image/png;base64,") {
            ++images;
        } else {
            EXPECT_EQ(target[0], '#') << r.out.substr(at, 40);
        }
    }
    EXPECT_EQ(images, 4);  // windows 1 to 3 and the final slip
}

}  // namespace
