#pragma once
// The text of a line-oriented export, gathered into pieces of about 64 kB
// for a ByteSink: few calls, little memory, whatever the export's size.
//
// A number is the shortest text that reads back as the same double, in the
// style of %g (std::to_chars, never the locale): a fixed point from 1e-4 to
// below 1e6, an exponent beyond. 0.1 -> "0.1", 35 -> "35", 0.0001 ->
// "0.0001", 0.00001 -> "1e-05", 123456.5 -> "123456.5", 1234567 ->
// "1.234567e+06", 4e10 -> "4e+10", 1.0277259917589879e20 ->
// "1.027725991758988e+20", -0.0 -> "-0", infinities "inf" and "-inf", NaN
// "nan" or "-nan". Python's float(),
// numpy and Fortran list-directed input read every one of them; C++
// streams refuse the last three. Lines end in LF.
//
//     ExportText out(sink);
//     out.text("POINTS");
//     out.field(6);        // "POINTS 6"
//     if (!out.end_line()) return false;
//     return out.finish();

#include <concepts>
#include <cstdint>
#include <rate/byte_sink.hpp>
#include <string>
#include <string_view>

namespace rate::inspect {

class ExportText {
public:
    // Holds on to `sink`, which must outlive it.
    explicit ExportText(ByteSink& sink);

    // Verbatim.
    void text(std::string_view text) { text_.append(text); }
    void number(double value);
    template <std::integral Integer>
    void number(Integer value) {
        integer(static_cast<std::int64_t>(value));
    }
    // A blank, then the number: one field of a blank-separated line.
    template <class Number>
    void field(Number value) {
        text_.push_back(' ');
        number(value);
    }

    // The number right-aligned in `width` characters (more when it needs
    // them), for columns that line up: width_of(value) is what it needs.
    void aligned(double value, std::size_t width);
    [[nodiscard]] static std::size_t width_of(double value);

    // Ends the line; hands the text over once a piece has gathered. False
    // when the sink refused it.
    [[nodiscard]] bool end_line();
    // Hands over the rest.
    [[nodiscard]] bool finish();

private:
    void integer(std::int64_t value);

    ByteSink& sink_;
    std::string text_;
};

}  // namespace rate::inspect
