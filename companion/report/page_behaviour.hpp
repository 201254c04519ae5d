#pragma once
// The report page's style and scripts, inline in the page (its policy lets
// nothing else in). They speak of the markup report_page.cpp writes: the
// sections #warnings, #player, #moment-rate, #final-slip and #summary; in
// the player a .layer a window with data-window, data-label and data-x (the
// share of the moment-rate picture's width at which the window lies), the
// #window slider, the #play button and the #now output; the #marker over
// the moment-rate curve.

namespace rate::inspect {

// Wide screens set the player beside the moment rate and the final slip;
// narrow ones put every part under the one before.
extern const char* const report_style;
// First in the page: keeps every error and every blocked load, for the
// self-test.
extern const char* const error_recorder;
// The player, and the self-test that #selftest starts.
extern const char* const player_script;

}  // namespace rate::inspect
