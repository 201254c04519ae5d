#include "open_units.hpp"

#include "signals.hpp"

namespace rate {

namespace {

struct Slot {
    void (*volatile close)(void*) noexcept = nullptr;
    void* volatile object = nullptr;
};

Slot slots[unit_count];

bool valid(int number) noexcept {
    return number >= 0 && number < unit_count;
}

}  // namespace

void connect_unit(int number, OpenUnit unit) noexcept {
    if (!valid(number)) return;
    const SignalHold hold;
    slots[number].object = unit.object;
    slots[number].close = unit.close;
}

void disconnect_unit(int number) noexcept {
    if (!valid(number)) return;
    const SignalHold hold;
    slots[number].close = nullptr;
    slots[number].object = nullptr;
}

void close_all_units() noexcept {
    for (Slot& slot : slots) {
        void (*const close)(void*) noexcept = slot.close;
        if (close == nullptr) continue;
        void* const object = slot.object;
        // Disconnected first: a close that is itself interrupted by a fatal
        // signal must not be entered twice.
        slot.close = nullptr;
        slot.object = nullptr;
        close(object);
    }
}

}  // namespace rate
