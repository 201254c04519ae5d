#include "report/html_text.hpp"

#include <set>

namespace rate::inspect {

std::string html_escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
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
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

namespace {

// The value of `name="..."` within `tag`, and where the attribute starts
// (its leading blank) and ends; npos when absent.
struct Attribute {
    std::size_t begin = std::string_view::npos;
    std::size_t end = std::string_view::npos;
};

Attribute find_attribute(std::string_view tag, std::string_view name) {
    std::string key = " ";
    key.append(name).append("=\"");
    const std::size_t at = tag.find(key);
    if (at == std::string_view::npos) return {};
    const std::size_t close = tag.find('"', at + key.size());
    if (close == std::string_view::npos) return {};
    return {at, close + 1};
}

// The <svg> tag without the attributes a page sets itself.
std::string page_tag(std::string_view tag, std::string_view label) {
    std::string out(tag.substr(0, tag.size() - 1));  // without its '>'
    for (const char* name : {"xmlns", "xmlns:xlink", "width", "height"}) {
        const Attribute a = find_attribute(out, name);
        if (a.begin != std::string_view::npos) out.erase(a.begin, a.end - a.begin);
    }
    return out + " role=\"img\" aria-label=\"" + html_escaped(label) + "\">";
}

// The ids the drawing defines: id="..." in any tag.
std::set<std::string, std::less<>> defined_ids(std::string_view svg) {
    std::set<std::string, std::less<>> ids;
    constexpr std::string_view key = " id=\"";
    for (std::size_t at = svg.find(key); at != std::string_view::npos; at = svg.find(key, at + 1)) {
        const std::size_t from = at + key.size();
        const std::size_t close = svg.find('"', from);
        if (close == std::string_view::npos) break;
        ids.emplace(svg.substr(from, close - from));
    }
    return ids;
}

}  // namespace

std::string embedded_svg(std::string_view svg, std::string_view prefix, std::string_view label) {
    const std::size_t start = svg.find("<svg");
    const std::size_t tag_end = start == std::string_view::npos ? start : svg.find('>', start);
    if (tag_end == std::string_view::npos) return {};
    std::string out = page_tag(svg.substr(start, tag_end + 1 - start), label);
    const std::string_view body = svg.substr(tag_end + 1);
    const auto ids = defined_ids(body);
    // An id is defined after ` id="` and referred to after `"#` or `(#`;
    // a name that the drawing does not define (a colour "#fff") is left.
    std::size_t from = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        std::size_t name_at = std::string_view::npos;
        if (body[i] == '#' && i > 0 && (body[i - 1] == '"' || body[i - 1] == '(')) {
            name_at = i + 1;
        } else if (body.compare(i, 5, " id=\"") == 0) {
            name_at = i + 5;
        }
        if (name_at == std::string_view::npos) continue;
        const std::size_t name_end = body.find_first_of("\")", name_at);
        if (name_end == std::string_view::npos) break;
        if (ids.find(body.substr(name_at, name_end - name_at)) == ids.end()) continue;
        out += body.substr(from, name_at - from);
        out += prefix;
        from = name_at;
        i = name_end;
    }
    out += body.substr(from);
    // cairo ends its file with a line end; the page has its own.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

}  // namespace rate::inspect
