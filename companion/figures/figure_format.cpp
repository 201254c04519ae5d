/*
 * Maps the end of a file name to a picture or animation format, and maps a picture format back to
 * its extension. The name's tail is lowered before it is compared, so ".SVG" and ".svg" both give
 * svg; a name that matches no suffix gives no format.
 */
#include "figures/figure_format.hpp"

#include <cctype>

namespace rate::inspect {

namespace {

// Only the text's bytes are lowered, so every suffix passed here must be written in lower case. A
// text shorter than the suffix never matches.
bool ends_with_folded(std::string_view text, std::string_view suffix) noexcept {
    if (text.size() < suffix.size()) return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(tail[i])) != suffix[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<FigureFormat> figure_format_for(std::string_view path) noexcept {
    if (ends_with_folded(path, ".svg")) return FigureFormat::svg;
    if (ends_with_folded(path, ".pdf")) return FigureFormat::pdf;
    if (ends_with_folded(path, ".png")) return FigureFormat::png;
    return std::nullopt;
}

std::optional<AnimationFormat> animation_format_for(std::string_view path) noexcept {
    if (ends_with_folded(path, ".gif")) return AnimationFormat::gif;
    if (ends_with_folded(path, ".webp")) return AnimationFormat::webp;
    return std::nullopt;
}

const char* extension_of(FigureFormat format) noexcept {
    switch (format) {
        case FigureFormat::svg:
            return "svg";
        case FigureFormat::pdf:
            return "pdf";
        case FigureFormat::png:
            return "png";
    }
    // Reached only by a value outside the three enumerators.
    return "";
}

}  // namespace rate::inspect
