// The report page as text: what comes from the user's files is escaped,
// cairo's SVG becomes the page's own (ids that cannot clash, references that
// stay within the page), and nothing in the page points outside it.

#include "report/report_page.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "figures/final_slip_figure.hpp"
#include "figures/moment_rate_figure.hpp"
#include "figures/picture_inputs.hpp"
#include "figures/rupture_player.hpp"
#include "report/html_text.hpp"
#include "support/small_model.hpp"
#include "support/test_support.hpp"

namespace {

using namespace rate::inspect;

std::size_t occurrences(const std::string& text, const std::string& word) {
    std::size_t n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

// The ids a text defines, each as often as it is defined.
std::multiset<std::string> ids_in(const std::string& text) {
    std::multiset<std::string> ids;
    for (std::size_t at = text.find(" id=\""); at != std::string::npos;
         at = text.find(" id=\"", at + 1)) {
        ids.insert(text.substr(at + 5, text.find('"', at + 5) - at - 5));
    }
    return ids;
}

TEST(HtmlEscaped, EveryCharacterOfMarkupAndNothingElse) {
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"", ""},
        {"rateA", "rateA"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"a & b", "a &amp; b"},
        {"&amp;", "&amp;amp;"},  // an entity in the file is text, shown as written
        {"say \"x\" or 'y'", "say &quot;x&quot; or &#39;y&#39;"},  // closes no attribute
        {"Tōhoku 1,5e3", "Tōhoku 1,5e3"},                          // UTF-8 passes as it is
    };
    for (const auto& c : cases)
        EXPECT_EQ(html_escaped(c.text), c.escaped) << c.text;
}

TEST(EmbeddedSvg, TheFileBecomesAnElementOfThePage) {
    const struct {
        const char* name;
        const char* svg;
        const char* embedded;  // with the prefix "p-" and the label "L"
    } cases[] = {
        {"prolog, namespaces and size dropped",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"10pt\" height=\"5pt\" "
         "viewBox=\"0 0 10 5\" version=\"1.1\">\n<rect/>\n</svg>\n",
         "<svg viewBox=\"0 0 10 5\" version=\"1.1\" role=\"img\" aria-label=\"L\">\n<rect/>\n"
         "</svg>"},
        {"ids and their references prefixed",
         "<svg><symbol id=\"glyph0-1\"/><clipPath id=\"clip1\"/><use xlink:href=\"#glyph0-1\"/>"
         "<g clip-path=\"url(#clip1)\"/></svg>",
         "<svg role=\"img\" aria-label=\"L\"><symbol id=\"p-glyph0-1\"/><clipPath "
         "id=\"p-clip1\"/><use xlink:href=\"#p-glyph0-1\"/><g clip-path=\"url(#p-clip1)\"/></svg>"},
        // Only names the drawing defines: not a colour, a longer name that
        // begins like an id, nor what an image's data holds.
        {"other names left",
         "<svg><g id=\"a\"/><path fill=\"#a0a0a0\"/><use href=\"#a1\"/><image "
         "href=\"data:image/png;base64,Zm9v#a\"/></svg>",
         "<svg role=\"img\" aria-label=\"L\"><g id=\"p-a\"/><path fill=\"#a0a0a0\"/><use "
         "href=\"#a1\"/><image href=\"data:image/png;base64,Zm9v#a\"/></svg>"},
        {"a label closes no attribute", "<svg>", "<svg role=\"img\" aria-label=\"L\">"},
        {"not an SVG", "<html></html>", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(embedded_svg(c.svg, "p-", "L"), c.embedded) << c.name;
    EXPECT_EQ(embedded_svg("<svg>", "", "a\"><script>"),
              "<svg role=\"img\" aria-label=\"a&quot;&gt;&lt;script&gt;\">");
}

// The small model's report, drawn by the figures as the command draws them,
// with texts that would be markup if they were not escaped.
ReportContent hostile_content() {
    const rate::testing::SmallModel small = rate::testing::finite_small_model();
    PictureStyle style;
    style.title = "";
    ReportContent c;
    rate::StringByteSink rate_svg;
    rate::StringByteSink slip_svg;
    EXPECT_TRUE(write_moment_rate_figure(moment_rate_input(small.model, {}, style),
                                         FigureFormat::svg, rate_svg)
                    .ok());
    EXPECT_TRUE(write_final_slip_figure(final_slip_input(small.model, {}, std::nullopt, style),
                                        FigureFormat::svg, slip_svg)
                    .ok());
    EXPECT_TRUE(write_rupture_player(animation_input(small.model, {}, {}, style), c.player).ok());
    c.moment_rate_svg = rate_svg.text();
    c.final_slip_svg = slip_svg.text();
    c.marks = moment_rate_marks(moment_rate_input(small.model, {}, style));
    c.title = "<b>x</b>";
    c.file = "a<b>&c.dat";
    c.fault = "f\"oo.toml";
    c.grid = small.model.shape();
    c.windows = small.model.windows();
    c.warnings = "a<b>&c.dat:1:5: warning: 'R</pre><script>alert(1)</script>' is discarded";
    c.warning_count = 1;
    c.summary = {{"window", "slip"}, {{"1", "2.5"}, {"total", "&"}}, {"peak <1>"}};
    c.generator = "rate-inspect <test>";
    return c;
}

// cairo numbers many of a file's ids as it numbers every other file's: the
// clash the page must avoid.
TEST(ReportPage, DrawingsWhoseIdsWouldClashDoNot) {
    const ReportContent c = hostile_content();
    const std::multiset<std::string> rate_ids = ids_in(c.moment_rate_svg);
    EXPECT_EQ(rate_ids.count("glyph0-1"), 1u);
    EXPECT_EQ(ids_in(c.final_slip_svg).count("glyph0-1"), 1u);
    ASSERT_EQ(c.player.layers.size(), 2u);  // windows 1 and 2
    // Some numbers run on through the process (image26, image34), some
    // start again in every file.
    EXPECT_EQ(ids_in(c.player.layers[0].svg).count("pattern0"), 1u);
    EXPECT_EQ(ids_in(c.player.layers[1].svg).count("pattern0"), 1u);

    rate::StringByteSink sink;
    ASSERT_TRUE(write_report_page(c, sink).ok());
    const std::string& page = sink.text();
    const std::multiset<std::string> ids = ids_in(page);
    EXPECT_GT(ids.size(), rate_ids.size());
    for (const std::string& id : ids)
        EXPECT_EQ(ids.count(id), 1u) << id;
    // Every reference of a drawing, "#x" or url(#x), names an id of the
    // page: one of its own drawing's, since each drawing has its prefix.
    std::size_t references = 0;
    for (std::size_t svg = page.find("<svg"); svg != std::string::npos;
         svg = page.find("<svg", svg + 1)) {
        const std::string drawing = page.substr(svg, page.find("</svg>", svg) - svg);
        const std::multiset<std::string> own = ids_in(drawing);
        for (std::size_t at = drawing.find('#'); at != std::string::npos;
             at = drawing.find('#', at + 1)) {
            if (drawing[at - 1] != '"' && drawing[at - 1] != '(') continue;
            const std::size_t end = drawing.find_first_of("\")", at);
            const std::string name = drawing.substr(at + 1, end - at - 1);
            EXPECT_EQ(own.count(name), 1u) << name;
            ++references;
        }
    }
    EXPECT_GT(references, 100u);
}

TEST(ReportPage, NothingOfTheFilesBecomesMarkup) {
    const ReportContent c = hostile_content();
    rate::StringByteSink sink;
    ASSERT_TRUE(write_report_page(c, sink).ok());
    const std::string& page = sink.text();
    // The page's own two scripts, the warnings' one <pre>, one heading.
    EXPECT_EQ(occurrences(page, "<script"), 2u);
    EXPECT_EQ(occurrences(page, "</pre>"), 1u);
    EXPECT_EQ(occurrences(page, "<b>"), 0u);
    for (const char* shown :
         {"<h1>&lt;b&gt;x&lt;/b&gt;</h1>", "<p>a&lt;b&gt;&amp;c.dat: a grid",
          "fault description f&quot;oo.toml",
          "&#39;R&lt;/pre&gt;&lt;script&gt;alert(1)&lt;/script&gt;&#39;", "<td>&amp;</td>",
          "<li>peak &lt;1&gt;</li>", "<title>&lt;b&gt;x&lt;/b&gt;: rate-inspect report</title>",
          "content=\"rate-inspect &lt;test&gt;\""})
        EXPECT_NE(page.find(shown), std::string::npos) << shown;
}

TEST(ReportPage, NothingPointsOutsideThePage) {
    rate::StringByteSink sink;
    ASSERT_TRUE(write_report_page(hostile_content(), sink).ok());
    const std::string& page = sink.text();
    for (const char* outside : {"://", "src=", "@import", "<link", "<iframe", "<object"})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    for (std::size_t at = page.find("url("); at != std::string::npos;
         at = page.find("url(", at + 1))
        EXPECT_EQ(page[at + 4], '#') << page.substr(at, 40);
    std::size_t images = 0;
    for (std::size_t at = page.find("href=\""); at != std::string::npos;
         at = page.find("href=\"", at + 1)) {
        const std::string target = page.substr(at + 6, 22);
        if (target == "data:image/png;base64,") {
            ++images;
        } else {
            EXPECT_EQ(target[0], '#') << page.substr(at, 40);
        }
    }
    EXPECT_EQ(images, 3u);  // the final slip's cells and each window's
    // And the browser is told to load nothing else.
    EXPECT_NE(page.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                        "'none'; img-src data:;"),
              std::string::npos);
}

// A layer a window, the first shown; each marks its window's place on the
// curve; the slider runs over the windows shown.
TEST(ReportPage, ThePlayersLayersAndMarks) {
    ReportContent c = hostile_content();
    c.marks.x = {0.25, 0.5};
    c.marks.top = 0.1;
    c.marks.bottom = 0.6;
    rate::StringByteSink sink;
    ASSERT_TRUE(write_report_page(c, sink).ok());
    const std::string& page = sink.text();
    for (const char* part :
         {"<div class=\"layer\" data-window=\"1\" data-label=\"window 1\" data-x=\"0.250000\"><svg",
          "<div class=\"layer\" data-window=\"2\" data-label=\"window 2\" data-x=\"0.500000\" "
          "hidden><svg",
          "<input type=\"range\" id=\"window\" min=\"1\" max=\"2\" step=\"1\" value=\"1\"",
          "<output id=\"now\" for=\"window\">window 1</output>",
          "<div id=\"marker\" aria-hidden=\"true\" hidden style=\"top: 10.0000%; height: "
          "50.0000%\">"})
        EXPECT_NE(page.find(part), std::string::npos) << part;
    EXPECT_EQ(occurrences(page, "class=\"layer\""), 2u);
    EXPECT_EQ(occurrences(page, "<tr"), 3u);
    EXPECT_EQ(occurrences(page, "<tr class=\"total\"><td>total</td>"), 1u);
}

// A sink that refuses stops the page, whichever part it refuses.
TEST(ReportPage, ARefusedWriteIsTheOutcome) {
    const ReportContent c = hostile_content();
    rate::testing::PieceSink whole;
    ASSERT_TRUE(write_report_page(c, whole).ok());
    ASSERT_GT(whole.calls, 1u);
    for (std::size_t refuse = 1; refuse <= whole.calls; ++refuse) {
        rate::testing::PieceSink sink(refuse);
        EXPECT_FALSE(write_report_page(c, sink).ok()) << refuse;
        EXPECT_EQ(sink.calls, refuse);
    }
}

}  // namespace
