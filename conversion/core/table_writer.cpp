#include <algorithm>
#include <cstring>
#include <rate/fields.hpp>
#include <rate/table_writer.hpp>
#include <string_view>

namespace rate {

namespace {

constexpr std::int32_t group_repeats = 100;

// Writes `count` fields of `width`, each after `literal`, from the values
// first .. first + count - 1, on as many lines as the group's repeat count
// needs; `fields(out, first, n)` writes n of them with their literals and
// returns their end. `lead` starts the first line. False when the sink
// refused a line.
template <typename Fields>
bool write_group_lines(LineSink& sink, const char* format, std::string_view lead,
                       std::string_view literal, std::size_t width, std::int32_t count,
                       Fields fields) {
    std::int32_t next = 1;
    std::string_view start = lead;
    do {
        const std::int32_t on_line = std::min(count - next + 1, group_repeats);
        const std::size_t max_chars =
            start.size() + static_cast<std::size_t>(group_repeats + 1) * (literal.size() + width);
        char* p = sink.begin_line(max_chars, format);
        if (p == nullptr) return false;
        if (!start.empty()) {
            std::memcpy(p, start.data(), start.size());
            p += start.size();
        }
        p = fields(p, next, on_line);
        next += on_line;
        // Values ran out inside the group: its literal comes once more.
        if (on_line < group_repeats) {
            std::memcpy(p, literal.data(), literal.size());
            p += literal.size();
        }
        sink.end_line(p);
        start = {};
    } while (next <= count);
    return true;
}

bool write_header(LineSink& sink, const char* format, std::string_view name, std::int32_t nl) {
    return write_group_lines(sink, format, name, ",L", i2_width, nl,
                             [](char* out, std::int32_t first, std::int32_t n) {
                                 for (std::int32_t il = first; il < first + n; ++il) {
                                     *out++ = ',';
                                     *out++ = 'L';
                                     write_i2(out, il);
                                     out += i2_width;
                                 }
                                 return out;
                             });
}

// `row` holds the row's values, columns 1 to nl one after another.
bool write_row(LineSink& sink, std::int32_t iw, std::int32_t nl, const double* row) {
    char lead[1 + i2_width] = {'W'};
    write_i2(lead + 1, iw);
    return write_group_lines(sink, row_format, {lead, sizeof lead}, ",", f10_5_width, nl,
                             [row](char* out, std::int32_t first, std::int32_t n) {
                                 return write_f10_5_list(out, row + (first - 1),
                                                         static_cast<std::size_t>(n));
                             });
}

}  // namespace

bool write_window(std::int32_t window, const WindowTables& tables, LineSink& sink) noexcept {
    const GridShape shape = tables.shape();
    char* title = sink.begin_line(title_line_capacity, list_io);
    if (title == nullptr) return false;
    sink.end_line(title + write_title_line(title, window));

    if (!write_header(sink, slip_header_format, "slip", shape.nl)) return false;
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        if (!write_row(sink, iw, shape.nl, tables.slip_row(iw))) return false;
    }
    if (!write_header(sink, rake_header_format, "rake", shape.nl)) return false;
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        if (!write_row(sink, iw, shape.nl, tables.rake_row(iw))) return false;
    }
    return true;
}

}  // namespace rate
