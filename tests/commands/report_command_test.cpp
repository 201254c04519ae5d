// rate-inspect report, run as built: the page of the bundled example and of
// a tiny model, with the figures summary prints, the same bytes run after
// run; read by headless Chromium at 800 and 1400 pixels across, where the
// page's #selftest drives its player and says where its parts lie: the
// slider and the play button change the window shown, nothing overlaps,
// nothing is loaded and nothing goes wrong. Then the refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <rate/grid.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/picture_reading.hpp"
#include "support/rate_text.hpp"
#include "support/test_support.hpp"

namespace fs = std::filesystem;
using rate::inspect::Rgb;
using rate::testing::read_file;
using rate::testing::run_program;
using rate::testing::RunResult;
using rate::testing::TempDir;
using rate::testing::write_file;

namespace {

// A 3 x 5 model whose rupture runs along strike in windows 1 to 3: 1 m at
// W2 L2, then 2 m at W2 L3, then 1 m at W2 L4, all along rake 35.
std::string tiny_model() {
    rate::Grid grid = rate::Grid::allocate({3, 5}).value();
    grid.slp35(2, 2, 2) = 2.0;
    grid.slp35(3, 3, 2) = 4.0;
    grid.slp35(4, 4, 2) = 2.0;
    return rate::testing::join_lines(rate::testing::rate_file_lines(grid), "\n");
}

// Its fault: 2 km subfaults, half a second a sample, no hypocentre.
constexpr const char* tiny_fault =
    "rows = 3\ncolumns = 5\nstrike_deg = 30.0\ndip_deg = 45.0\nsubfault_length_km = 2.0\n"
    "subfault_width_km = 2.0\ntop_depth_km = 1.0\nsample_interval_s = 0.5\n"
    "rigidity_pa = 3.0e10\n";

// Text after the first record's last value, which the reader discards and
// check warns of: markup, if the page let it be.
constexpr const char* hostile_text = " R</pre><script>document.title='owned'</script>";

enum class Model { example, tiny, hostile };

struct Inputs {
    std::string file;               // the rate file's name in the folder
    std::vector<std::string> args;  // after "report FILE"
};

Inputs write_inputs(const TempDir& dir, Model model) {
    switch (model) {
        case Model::example:
            write_file(dir / "model.dat", read_file(EXAMPLE_INPUT));
            write_file(dir / "fault.toml", read_file(EXAMPLE_FAULT));
            return {"model.dat", {"--fault", "fault.toml"}};
        case Model::tiny:
            write_file(dir / "model.dat", tiny_model());
            write_file(dir / "fault.toml", tiny_fault);
            return {"model.dat", {"--grid", "3x5"}};
        case Model::hostile: {
            std::string text = tiny_model();
            text.insert(text.find('\n'), hostile_text);
            write_file(dir / "a<b>&c.dat", text);
            return {"a<b>&c.dat", {"--grid", "3x5", "--quiet"}};
        }
    }
    return {};
}

std::vector<std::string> report_args(const Inputs& in, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"report", in.file};
    args.insert(args.end(), in.args.begin(), in.args.end());
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// The page holds summary's table, cell by cell, and its lines under it.
TEST(ReportRuns, TheFiguresSummaryPrints) {
    for (Model model : {Model::example, Model::tiny}) {
        TempDir dir;
        const Inputs in = write_inputs(dir, model);
        const RunResult r = run_program(RATE_INSPECT_PATH, report_args(in), dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "");
        const std::string page = read_file(dir / "model.html");  // FILE's stem by default
        std::vector<std::string> summary = {"summary", in.file};
        summary.insert(summary.end(), in.args.begin(), in.args.end());
        const RunResult s = run_program(RATE_INSPECT_PATH, summary, dir.path());
        ASSERT_EQ(s.status, 0) << s.err;
        std::istringstream lines(s.out);
        std::string line;
        std::getline(lines, line);  // the columns' names
        int rows = 0;
        while (std::getline(lines, line)) {
            const std::vector<std::string> cells = words(line);
            // A row begins with its window, or "total" and a number.
            const bool total = cells.front() == "total" && std::isdigit(cells.at(1)[0]);
            if (total || std::isdigit(cells.front()[0])) {
                std::string row = total ? "<tr class=\"total\">" : "<tr>";
                for (const std::string& cell : cells)
                    row += "<td>" + cell + "</td>";
                EXPECT_NE(page.find(row + "</tr>"), std::string::npos) << line;
                ++rows;
            } else {
                EXPECT_NE(page.find("<li>" + line + "</li>"), std::string::npos) << line;
            }
        }
        EXPECT_EQ(rows, 48);  // 47 windows and the total
    }
}

// The same bytes again, and on standard output; nothing left beside OUT.
TEST(ReportRuns, TheSameBytesRunAfterRun) {
    TempDir dir;
    const Inputs in = write_inputs(dir, Model::example);
    const RunResult a =
        run_program(RATE_INSPECT_PATH, report_args(in, {"-o", "a.html"}), dir.path());
    ASSERT_EQ(a.status, 0) << a.err;
    const RunResult out = run_program(RATE_INSPECT_PATH, report_args(in, {"-o", "-"}), dir.path());
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_TRUE(out.out == read_file(dir / "a.html")) << "standard output differs from the file";
    EXPECT_TRUE(out.out.starts_with("<!DOCTYPE html>\n"));
    EXPECT_TRUE(out.out.ends_with("</html>\n"));
    EXPECT_EQ(rate::testing::listing(dir.path()),
              (std::vector<std::string>{"a.html", "fault.toml", "model.dat"}));
}

// What the page's #selftest wrote.
struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    [[nodiscard]] double right() const { return x + w; }
    [[nodiscard]] double bottom() const { return y + h; }
};
struct Selftest {
    std::map<std::string, std::map<std::string, std::string>> steps;
    std::map<std::string, Box> boxes;
    std::map<std::string, std::string> page;
    std::vector<std::string> errors;
    bool done = false;
};

std::map<std::string, std::string> pairs(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) {
        const std::size_t eq = w.find('=');
        if (eq == std::string::npos) continue;
        out[w.substr(0, eq)] = w.substr(eq + 1);
    }
    return out;
}

Selftest read_selftest(const std::string& dom) {
    Selftest t;
    const std::string open = "<pre id=\"selftest\">";
    const std::size_t at = dom.find(open);
    if (at == std::string::npos) return t;
    std::istringstream lines(dom.substr(at + open.size(), dom.find("</pre>", at) - at));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string kind;
        std::string name;
        in >> kind >> name;
        if (kind == "step") {
            // now= takes the rest of the line: "window 1, t = 1 s".
            const std::size_t now = line.find(" now=");
            t.steps[name] = pairs(line.substr(0, now));
            t.steps[name]["now"] = line.substr(now + 5);
        } else if (kind == "box") {
            Box b;
            if (in >> b.x >> b.y >> b.w >> b.h) t.boxes[name] = b;
        } else if (kind == "page") {
            t.page = pairs(line);
        } else if (kind == "error") {
            t.errors.push_back(line);
        } else if (kind == "done") {
            t.done = line.find("errors=0") != std::string::npos;
        }
    }
    return t;
}

bool overlap(const Box& a, const Box& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}
bool inside(const Box& a, const Box& b, double slack = 0.5) {
    return a.x >= b.x - slack && a.y >= b.y - slack && a.right() <= b.right() + slack &&
           a.bottom() <= b.bottom() + slack;
}

struct BrowserCase {
    const char* name;
    Model model;
    int width;
    const char* first_label;  // the label of the first window
    int last;                 // the last window shown
    bool side_by_side;        // the player beside the moment rate
};

void PrintTo(const BrowserCase& c, std::ostream* os) {
    *os << c.name;
}

const BrowserCase browser_cases[] = {
    {"example_at_1400", Model::example, 1400, "window 1, t = 1 s", 31, true},
    {"example_at_800", Model::example, 800, "window 1, t = 1 s", 31, false},
    // The tiny model, without a description (its windows have no time),
    // in a file whose name and text would be markup unless escaped.
    {"hostile_file_at_1400", Model::hostile, 1400, "window 1", 3, true},
    {"hostile_file_at_800", Model::hostile, 800, "window 1", 3, false},
};

class ReportInBrowser : public ::testing::TestWithParam<BrowserCase> {};

TEST_P(ReportInBrowser, ThePlayerStepsAndNothingOverlaps) {
    const BrowserCase& c = GetParam();
    if (rate::testing::find_chromium().empty())
        GTEST_SKIP() << "chromium not found (install Debian's chromium)";
    TempDir dir;
    const Inputs in = write_inputs(dir, c.model);
    const RunResult r =
        run_program(RATE_INSPECT_PATH, report_args(in, {"-o", "page.html"}), dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    std::string log;
    const std::optional<std::string> dom = rate::testing::chromium_dom(
        "file://" + (dir / "page.html").string() + "#selftest", dir.path(), c.width, 1000, log);
    ASSERT_TRUE(dom) << log;
    // No message to the console: no error, no load refused.
    EXPECT_EQ(log.find("CONSOLE"), std::string::npos) << log;
    const Selftest t = read_selftest(*dom);
    ASSERT_TRUE(t.done) << *dom;
    EXPECT_TRUE(t.errors.empty()) << t.errors.front();
    EXPECT_EQ(t.page.at("resources"), "0");
    EXPECT_EQ(t.page.at("ids"), t.page.at("unique"));
    EXPECT_EQ(t.page.at("scroll"), t.page.at("width")) << "the page scrolls sideways";

    // The slider shows the window it is moved to; play steps from window to
    // window, and pause stops it.
    const auto step = [&](const char* name) { return t.steps.at(name); };
    const std::string last = std::to_string(c.last);
    EXPECT_EQ(step("start").at("window"), "1");
    EXPECT_EQ(step("start").at("now"), c.first_label);
    EXPECT_EQ(step("slider-last").at("window"), last);
    EXPECT_EQ(step("slider-last").at("value"), last);
    EXPECT_TRUE(step("slider-last").at("now").starts_with("window " + last))
        << step("slider-last").at("now");
    EXPECT_EQ(step("slider-first").at("window"), "1");
    EXPECT_EQ(step("played").at("window"), "3");
    EXPECT_EQ(step("played").at("button"), "Pause");
    EXPECT_EQ(step("paused").at("button"), "Play");
    EXPECT_EQ(step("still").at("window"), "3");
    // The mark on the curve moves with the window, to the right.
    const double at_first = std::stod(step("slider-first").at("marker"));
    const double at_third = std::stod(step("played").at("marker"));
    const double at_last = std::stod(step("slider-last").at("marker"));
    EXPECT_LT(0.0, at_first);
    EXPECT_LT(at_first, at_third);
    EXPECT_LE(at_third, at_last);
    EXPECT_LT(at_last, 100.0);

    // The page's parts, each within the width and none over another.
    const std::vector<std::string> parts = {"about",      "warnings", "player", "moment-rate",
                                            "final-slip", "summary",  "footer"};
    const double width = std::stod(t.page.at("width"));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        ASSERT_EQ(t.boxes.count(parts[i]), 1u) << parts[i];
        const Box& a = t.boxes.at(parts[i]);
        EXPECT_GT(a.h, 10.0) << parts[i];
        EXPECT_TRUE(a.x >= 0 && a.right() <= width) << parts[i];
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(overlap(a, t.boxes.at(parts[j]))) << parts[i] << " over " << parts[j];
    }
    const Box& player = t.boxes.at("player");
    const Box& rate = t.boxes.at("moment-rate");
    if (c.side_by_side) {
        EXPECT_LT(player.right(), rate.x);
    } else {
        EXPECT_LE(player.bottom(), rate.y);
    }
    // Within the player: the controls above the maps, apart from each other.
    for (const char* name : {"play", "slider", "now"})
        EXPECT_TRUE(inside(t.boxes.at(name), t.boxes.at("controls"))) << name;
    EXPECT_FALSE(overlap(t.boxes.at("play"), t.boxes.at("slider")));
    EXPECT_FALSE(overlap(t.boxes.at("slider"), t.boxes.at("now")));
    EXPECT_LE(t.boxes.at("controls").bottom(), t.boxes.at("stack").y);
    EXPECT_GT(t.boxes.at("stack").h, 0.3 * t.boxes.at("stack").w);
    EXPECT_TRUE(inside(t.boxes.at("marker"), t.boxes.at("curve")));
    EXPECT_TRUE(inside(t.boxes.at("table"), t.boxes.at("summary")));

    if (c.model == Model::hostile) {
        // The file's name and the text the reader discarded, shown as text.
        for (const char* shown :
             {"<title>a&lt;b&gt;&amp;c: rate-inspect report</title>", "<h1>a&lt;b&gt;&amp;c</h1>",
              "<h2>Warnings (1)</h2>",
              "&lt;/pre&gt;&lt;script&gt;document.title='owned'&lt;/script&gt;"})
            EXPECT_NE(dom->find(shown), std::string::npos) << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, ReportInBrowser, ::testing::ValuesIn(browser_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Pixels within a box of the screenshot whose colour `is` says.
template <class Test>
int pixels_in(const rate::testing::Image& image, const Box& box, Test is) {
    int n = 0;
    for (int y = static_cast<int>(box.y); y < std::min<int>(box.bottom(), image.height); ++y) {
        for (int x = static_cast<int>(box.x); x < std::min<int>(box.right(), image.width); ++x)
            n += is(image.at(x, y)) ? 1 : 0;
    }
    return n;
}

// The number after data-x="..." in the layer of `window`, in the page's text.
double layer_x(const std::string& page, int window) {
    const std::size_t layer = page.find("data-window=\"" + std::to_string(window) + "\"");
    return std::stod(page.substr(page.find("data-x=\"", layer) + 8));
}

// Bands of 16 viridis levels seen in a box, every third pixel.
std::set<int> bands_in(const rate::testing::Image& image, const Box& box) {
    std::set<int> bands;
    for (int y = static_cast<int>(box.y); y < std::min<int>(box.bottom(), image.height); y += 3) {
        for (int x = static_cast<int>(box.x); x < std::min<int>(box.right(), image.width); x += 3) {
            const rate::testing::NearestLevel n = rate::testing::nearest_level(image.at(x, y));
            if (n.distance <= 3) bands.insert(n.level / 16);
        }
    }
    return bands;
}

// The drawings show where the page puts them, opened at window 8 (the
// moment rate's peak): the player's map of that window under its frame,
// the mark on the curve at its time, the final slip.
TEST(ReportOnScreen, TheDrawingsShowWhereThePagePutsThem) {
    if (rate::testing::find_chromium().empty())
        GTEST_SKIP() << "chromium not found (install Debian's chromium)";
    TempDir dir;
    const Inputs in = write_inputs(dir, Model::example);
    const RunResult r =
        run_program(RATE_INSPECT_PATH, report_args(in, {"-o", "page.html"}), dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string url = "file://" + (dir / "page.html").string();
    std::string log;
    const std::optional<std::string> dom =
        rate::testing::chromium_dom(url + "#selftest", dir.path(), 1400, 1200, log);
    ASSERT_TRUE(dom) << log;
    const Selftest t = read_selftest(*dom);
    ASSERT_TRUE(t.done) << *dom;
    std::string error;
    const std::optional<rate::testing::Image> shot =
        rate::testing::chromium_page_screenshot(url + "#window=8", dir.path(), 1400, 1200, error);
    ASSERT_TRUE(shot) << error;
    ASSERT_EQ(shot->width, 1400);

    // Window 1 holds the scale's lowest eighth only; window 8 nearly all of it.
    EXPECT_GE(bands_in(*shot, t.boxes.at("stack")).size(), 12u);
    EXPECT_GE(bands_in(*shot, t.boxes.at("final-slip")).size(), 12u);
    const auto red = [](Rgb p) { return p.r > 150 && p.g < 90 && p.b < 90; };
    const Box& curve = t.boxes.at("curve");
    const Box& marker = t.boxes.at("marker");
    const double x = curve.x + curve.w * layer_x(read_file(dir / "page.html"), 8);
    EXPECT_GT(pixels_in(*shot, {x - 2, marker.y, 4, marker.h}, red), marker.h / 2);
    EXPECT_EQ(pixels_in(*shot, {curve.x, marker.y, x - 10 - curve.x, marker.h}, red), 0);
}

// Refusals leave OUT as it was; a description that lacks what the maps
// could use is noted and the page written without it.
struct RefusalCase {
    const char* name;
    Model model;
    std::vector<std::string> args;  // after the model's own
    const char* fault;              // fault.toml's text; nullptr: as written
    int status;
    const char* err;  // standard error, whole
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

const RefusalCase refusal_cases[] = {
    {"a_warning_under_strict",
     Model::hostile,
     {"--strict", "-o", "old.html"},
     nullptr,
     1,
     "rate-inspect: 1 warning, which --strict counts as errors\n"},
    // As summary: the table's moments need them.
    {"a_fault_without_the_rigidity",
     Model::tiny,
     {"--fault", "fault.toml", "-o", "old.html"},
     "rows = 3\ncolumns = 5\nsubfault_length_km = 2.0\nsubfault_width_km = 2.0\n"
     "sample_interval_s = 0.5\n",
     2,
     "fault.toml: rigidity_pa: missing; the moment needs it, or a rigidity table by depth\n"},
    {"out_is_file_itself",
     Model::tiny,
     {"-o", "model.dat"},
     nullptr,
     2,
     "rate-inspect: --output: 'model.dat' is FILE itself, which it would replace\n"
     "usage: rate-inspect report [OPTIONS] [FILE]\n"
     "run 'rate-inspect report --help' for more\n"},
    {"a_missing_folder",
     Model::tiny,
     {"-o", "no/such.html"},
     nullptr,
     1,
     "rate-inspect: cannot write no/such.html: No such file or directory\n"},
    {"a_fault_without_the_hypocentre",
     Model::tiny,
     {"--fault", "fault.toml", "-o", "old.html"},
     nullptr,
     0,
     "fault.toml: hypocentre.w: missing; positions need it; the maps show W and L, not km\n"},
};

class ReportRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ReportRefusals, LeaveOutAsItWas) {
    const RefusalCase& c = GetParam();
    TempDir dir;
    const Inputs in = write_inputs(dir, c.model);
    if (c.fault != nullptr) write_file(dir / "fault.toml", c.fault);
    write_file(dir / "old.html", "old page");
    const std::vector<std::string> before = rate::testing::listing(dir.path());
    const RunResult r = run_program(RATE_INSPECT_PATH, report_args(in, c.args), dir.path());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(rate::testing::listing(dir.path()), before);
    const std::string old = read_file(dir / "old.html");
    if (c.status == 0) {
        EXPECT_TRUE(old.starts_with("<!DOCTYPE html>")) << old;
    } else {
        EXPECT_EQ(old, "old page");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportRefusals, ::testing::ValuesIn(refusal_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
