#pragma once
// The report: one HTML file to share a model, which needs nothing but
// itself (no network, no script, style, font or image from elsewhere; its
// Content-Security-Policy forbids any): the warnings, the rupture's player
// (a slider and a play button stepping window by window, the window's time
// shown, the moment-rate curve marking it), the moment-rate function, the
// final slip and the summary's table. The drawings come made (the figures
// module's SVG); this lays them out with text. Every text from the user's
// files is escaped.
//
// An address ending in #window=8 opens the player at window 8.
//
// A page opened with #selftest at the end of its address drives its own
// player (the slider to its last and first windows, play for two windows,
// pause, a second's wait)
// and writes what it showed, where its parts lie and what went wrong into
// <pre id="selftest">, for a headless browser's --dump-dom:
//
//     step start window=1 value=1 marker=12.5 button=Play now=window 1, t = 1 s
//     box player 20 140 700 612
//     page width=1385 scroll=1385 ids=399 unique=399 resources=0
//     done errors=0

#include <cstdint>
#include <optional>
#include <rate/byte_sink.hpp>
#include <rate/grid.hpp>
#include <string>

#include "exports/summary_table.hpp"
#include "figures/page_parts.hpp"
#include "model/outcome.hpp"

namespace rate::inspect {

struct ReportContent {
    std::string title;                 // the model's name: "rateA"
    std::string file;                  // FILE as given
    std::optional<std::string> fault;  // the description's file, when given
    GridShape grid{0, 0};
    std::int32_t windows = 0;
    bool timed = false;    // the moment rate against time, not the sum of slip
    SummaryTable summary;  // as summary prints it
    std::string warnings;  // as check prints them; "" for none
    std::size_t warning_count = 0;
    std::string moment_rate_svg;
    CurveMarks marks;  // of the moment-rate picture
    std::string final_slip_svg;
    Player player;
    std::string generator;  // "rate-inspect 1.4.0"
};

Outcome write_report_page(const ReportContent& content, ByteSink& sink);

}  // namespace rate::inspect
