#pragma once
// The format of a picture, chosen by the extension of its file's name:
//
//     figure_format_for("slip.svg")  ->  svg    (".SVG" too: case does not matter)
//     figure_format_for("slip.jpg")  ->  none   (a usage error: exit 2)

#include <optional>
#include <string_view>

namespace rate::inspect {

enum class FigureFormat { svg, pdf, png };

std::optional<FigureFormat> figure_format_for(std::string_view path) noexcept;

// "svg", "pdf", "png": the extension without its dot.
const char* extension_of(FigureFormat format) noexcept;

// An animation's format, chosen the same way: .gif or .webp.
enum class AnimationFormat { gif, webp };
std::optional<AnimationFormat> animation_format_for(std::string_view path) noexcept;

}  // namespace rate::inspect
