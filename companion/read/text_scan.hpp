#pragma once
// Blank-separated words of a text in memory, each with its line and column,
// for the readers of the exchange formats. A line ends at LF; a CR before it
// belongs to the line end. Blanks are spaces, tabs and CRs.
//
//     "2.0\nPLANE 1\n"   next() -> "2.0" (1:1), next() -> "PLANE" (2:1),
//                        next_on_line() -> "1" (2:7), next_on_line() -> none

#include <cstdint>
#include <optional>
#include <string_view>

namespace rate::inspect {

struct Token {
    std::string_view text;
    std::int64_t line;
    std::int64_t column;
};

class TextScan {
public:
    explicit TextScan(std::string_view text) : text_(text) {}

    // The next word, on this line or a later one.
    std::optional<Token> next();
    // The next word of this line; nothing at its end, which stays there.
    std::optional<Token> next_on_line();
    // To the start of the next line.
    void skip_line();
    // Where the next word would be looked for: the end of the text, or of a
    // line, for "expected ..." when there is none.
    [[nodiscard]] Token here() const { return {{}, line_, column()}; }

private:
    [[nodiscard]] std::int64_t column() const {
        return static_cast<std::int64_t>(at_ - line_start_) + 1;
    }
    void skip_blanks();

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t line_start_ = 0;
    std::int64_t line_ = 1;
};

// The lines of a text, each without its line end, with its number.
class LineScan {
public:
    explicit LineScan(std::string_view text) : text_(text) {}
    // The next line; nothing after the last. A final line end ends the last
    // line rather than starting an empty one.
    std::optional<std::string_view> next();
    [[nodiscard]] std::int64_t number() const { return number_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::int64_t number_ = 0;
};

// A decimal number as the field's writers print them: "12", "-.5", "+1.5",
// "1.5E3", "1.5e-03"; finite only. Nothing for anything else.
std::optional<double> number_of(std::string_view word) noexcept;
// A whole number, written "43" or "43.0".
std::optional<std::int64_t> whole_number_of(std::string_view word) noexcept;

}  // namespace rate::inspect
