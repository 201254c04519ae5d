#pragma once
// What goes into a web page from elsewhere: text from the user's files,
// escaped so that it reads as itself and never as markup, and cairo's SVG
// files, made elements of the page.
//
//     html_escaped("W1 <b> & \"x\" 'y'")  ->  "W1 &lt;b&gt; &amp; &quot;x&quot; &#39;y&#39;"

#include <string>
#include <string_view>

namespace rate::inspect {

std::string html_escaped(std::string_view text);

// An SVG file as an element of an HTML page: what comes before <svg> (the
// XML prolog) dropped, and in the <svg> tag the namespaces (HTML knows
// SVG's), the width and height (the page's style sizes it; the viewBox
// keeps its shape) replaced by role="img" and `label`, escaped. Every id it
// defines, and every reference to one ("#glyph0-1", "url(#clip1)"), takes
// `prefix`: cairo numbers ids alike in every file, and a page's ids are one
// set.
//
//     <?xml version="1.0"?>
//     <svg xmlns="..." width="10pt" height="5pt" viewBox="0 0 10 5">
//       <g id="glyph0-1"/><use xlink:href="#glyph0-1"/>
//     </svg>
//   with prefix "rate-", label "M" ->
//     <svg viewBox="0 0 10 5" role="img" aria-label="M">
//       <g id="rate-glyph0-1"/><use xlink:href="#rate-glyph0-1"/>
//     </svg>
//
// A text that holds no <svg> tag gives "".
std::string embedded_svg(std::string_view svg, std::string_view prefix, std::string_view label);

}  // namespace rate::inspect
