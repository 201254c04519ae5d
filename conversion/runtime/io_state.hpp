#pragma once
// What the I/O library records of a unit and of the latest transfer, as the
// fatal report states it. Each failure's report is built from the state in
// force when it was detected.

#include <rate/line_sink.hpp>

namespace rate {

// The latest transfer statement, as recorded.
struct Transfer {
    const char* last_format;  // "list io", a format text, or nullptr before any transfer
    bool reading;             // "reading" : "writing"
    bool sequential;          // "sequential" : "direct"
    bool formatted;           // "formatted" : "unformatted"
    bool external;            // "external" : "internal"
};

// Nothing transferred yet: only the opening of an external file is recorded.
inline constexpr Transfer no_transfer{nullptr, false, false, false, true};
// A free-format read sets no access mode, so the record says "direct".
inline constexpr Transfer list_read{list_io, true, false, true, true};
// The first free-format write, refused before it starts.
inline constexpr Transfer list_write_start{list_io, false, false, true, true};
// A line that was handed to the file and did not reach it.
constexpr Transfer sequential_write(const char* format) {
    return {format, false, true, true, true};
}

struct IoState {
    int unit;          // unit number of the state line
    const char* name;  // the unit's file name
    Transfer transfer;
};

inline constexpr int input_unit_number = 11;
inline constexpr int output_unit_number = 12;

}  // namespace rate
