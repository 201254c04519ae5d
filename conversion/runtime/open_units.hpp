#pragma once
// The table of open units that the fatal report, the exit hook and the signal
// handlers close. A unit registers a plain record, a close function and its
// object, so the table knows no unit's class; the records are plain data and
// every close function must be async-signal-safe.

namespace rate {

struct OpenUnit {
    // Closes the unit quietly: an output file keeps the complete lines
    // handed to it and is cut back after them; errors are ignored.
    void (*close)(void* object) noexcept;
    void* object;
};

// Unit numbers 0 to 99, as the I/O library numbers them.
inline constexpr int unit_count = 100;

// Connecting and disconnecting hold the handled signals off, so a handler
// never sees a record half written.
void connect_unit(int number, OpenUnit unit) noexcept;
void disconnect_unit(int number) noexcept;

// Closes every unit still connected, and disconnects it.
void close_all_units() noexcept;

}  // namespace rate
