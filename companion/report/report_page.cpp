/*
 * Writes the report as one self-contained HTML page. The head holds the content policy, the error
 * recorder and the style. Five sections follow, each built from ReportContent by its own function
 * and handed to the sink in page order, and the player script comes last. Every piece of text
 * taken from the user's files passes through html_escaped. Each SVG goes through embedded_svg with
 * its own prefix, so the ids of all drawings form one unique set.
 */
#include "report/report_page.hpp"

#include "model/text_format.hpp"
#include "report/html_text.hpp"
#include "report/page_behaviour.hpp"

namespace rate::inspect {

namespace {

// Nothing from elsewhere: images only as data inside the page (the maps'
// cells), style and script only inline.
constexpr const char* policy =
    "default-src 'none'; img-src data:; style-src 'unsafe-inline'; script-src 'unsafe-inline'";

// The wording is singular only for exactly one window; the fault description appears only when
// present.
std::string about_line(const ReportContent& c) {
    std::string text = html_escaped(c.file) + ": a grid of " +
                       format("%d × %d", c.grid.nw, c.grid.nl) +
                       " subfaults (rows W × columns L) and " + format("%d", c.windows) +
                       (c.windows == 1 ? " time window" : " time windows");
    if (c.fault) text += "; fault description " + html_escaped(*c.fault);
    return text;
}

// The count shows in the heading only when nonzero, and the warnings go into a pre element, which
// keeps their line breaks.
std::string warnings_section(const ReportContent& c) {
    std::string out = "<section id=\"warnings\">\n<h2>Warnings";
    if (c.warning_count > 0) append(out, " (%zu)", c.warning_count);
    out += "</h2>\n";
    if (c.warning_count == 0) {
        out +=
            "<p class=\"note\">None: nothing in the file looks other than its author "
            "meant.</p>\n";
    } else {
        out += "<pre>" + html_escaped(c.warnings) + "</pre>\n";
    }
    return out + "</section>\n";
}

std::string player_section(const ReportContent& c) {
    const std::vector<PlayerLayer>& layers = c.player.layers;
    std::string out = "<section id=\"player\">\n<h2>The rupture, window by window</h2>\n";
    // The slider's range runs from the first to the last layer's window, and its step is the gap
    // between the first two. Layers 1, 3, 5 give min 1, max 5, step 2; with no layers the slider
    // runs from 1 to 1.
    const std::int32_t first = layers.empty() ? 1 : layers.front().window;
    const std::int32_t last = layers.empty() ? 1 : layers.back().window;
    const std::int32_t step = layers.size() > 1 ? layers[1].window - first : 1;
    out +=
        "<div class=\"controls\">\n<button type=\"button\" id=\"play\" "
        "aria-pressed=\"false\">Play</button>\n";
    append(out,
           "<input type=\"range\" id=\"window\" min=\"%d\" max=\"%d\" step=\"%d\" value=\"%d\" "
           "aria-label=\"window\">\n",
           first, last, step, first);
    out += "<output id=\"now\" for=\"window\">" +
           (layers.empty() ? std::string() : html_escaped(layers.front().label)) +
           "</output>\n</div>\n<div class=\"stack\">\n";
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const PlayerLayer& layer = layers[i];
        append(out, "<div class=\"layer\" data-window=\"%d\" data-label=\"%s\"", layer.window,
               html_escaped(layer.label).c_str());
        const auto n = static_cast<std::size_t>(layer.window);
        // Windows are 1-based, so window 3 reads marks.x[2]. Without data-x the script keeps the
        // marker hidden.
        if (n >= 1 && n <= c.marks.x.size()) append(out, " data-x=\"%.6f\"", c.marks.x[n - 1]);
        // Every layer after the first starts hidden, so the first one shows even before the script
        // runs.
        out += i == 0 ? ">" : " hidden>";
        // The prefix "window<n>-" keeps cairo's repeated ids apart between layers.
        out += embedded_svg(layer.svg, format("window%d-", layer.window),
                            c.title + ": slip in " + layer.label);
        out += "</div>\n";
    }
    // The frame sits inside the same .stack as the layers, so it overlays each of them.
    out += "<div class=\"frame\">" +
           embedded_svg(c.player.frame_svg, "frame-", c.title + ": the frame of the player") +
           "</div>\n</div>\n";
    append(out,
           "<p class=\"note\">The slider and Play step through windows %d to %d, half a second "
           "a window; the red line on the %s marks the window shown.</p>\n",
           first, last, c.timed ? "moment-rate function" : "sum of slip");
    return out + "</section>\n";
}

std::string moment_rate_section(const ReportContent& c) {
    const char* heading = c.timed ? "Moment-rate function" : "Sum of slip per window";
    std::string out = "<section id=\"moment-rate\">\n<h2>" + std::string(heading) +
                      "</h2>\n<div class=\"curve\">" +
                      embedded_svg(c.moment_rate_svg, "rate-", c.title + ": " + heading);
    // marks.top and bottom are shares of the curve's height, so 0.1 and 0.9 give top 10% and
    // height 80%. The marker starts hidden until the script places it.
    append(out,
           "<div id=\"marker\" aria-hidden=\"true\" hidden style=\"top: %.4f%%; height: %.4f%%\">"
           "</div>",
           100 * c.marks.top, 100 * (c.marks.bottom - c.marks.top));
    return out + "</div>\n</section>\n";
}

std::string final_slip_section(const ReportContent& c) {
    return "<section id=\"final-slip\">\n<h2>Final slip</h2>\n" +
           embedded_svg(c.final_slip_svg, "slip-", c.title + ": final slip") + "\n</section>\n";
}

std::string summary_section(const ReportContent& c) {
    std::string out =
        "<section id=\"summary\">\n<h2>Summary</h2>\n<div class=\"scroll\">\n"
        "<table>\n<thead><tr>";
    for (const std::string& name : c.summary.header)
        out += "<th scope=\"col\">" + html_escaped(name) + "</th>";
    out += "</tr></thead>\n<tbody>\n";
    for (std::size_t r = 0; r < c.summary.rows.size(); ++r) {
        // The total row comes last.
        out += r + 1 == c.summary.rows.size() ? "<tr class=\"total\">" : "<tr>";
        for (const std::string& cell : c.summary.rows[r])
            out += "<td>" + html_escaped(cell) + "</td>";
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n</div>\n<ul>\n";
    for (const std::string& note : c.summary.notes)
        out += "<li>" + html_escaped(note) + "</li>\n";
    return out + "</ul>\n</section>\n";
}

}  // namespace

Outcome write_report_page(const ReportContent& c, ByteSink& sink) {
    std::string head = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    head += "<meta http-equiv=\"Content-Security-Policy\" content=\"" + std::string(policy) +
            "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    head += "<meta name=\"generator\" content=\"" + html_escaped(c.generator) + "\">\n";
    head += "<title>" + html_escaped(c.title) + ": rate-inspect report</title>\n";
    // The error recorder comes before the style and everything else, so even early failures are
    // kept.
    head += "<script>" + std::string(error_recorder) + "</script>\n";
    head += "<style>" + std::string(report_style) + "</style>\n</head>\n<body>\n";
    head += "<header id=\"about\">\n<h1>" + html_escaped(c.title) + "</h1>\n<p>" + about_line(c) +
            "</p>\n</header>\n<main>\n";
    // Written a part at a time: the player alone may be megabytes.
    const bool written =
        sink.write(head) && sink.write(warnings_section(c)) && sink.write(player_section(c)) &&
        sink.write(moment_rate_section(c)) && sink.write(final_slip_section(c)) &&
        sink.write(summary_section(c)) &&
        sink.write("</main>\n<footer>Written by " + html_escaped(c.generator) +
                   " from the file above; it needs nothing but itself.</footer>\n<script>" +
                   std::string(player_script) + "</script>\n</body>\n</html>\n");
    // The && chain stops at the first failed write, so the later sections are not even built;
    // Outcome::of reports whether every part was written.
    return Outcome::of(written);
}

}  // namespace rate::inspect
