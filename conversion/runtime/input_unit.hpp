#pragma once
// Unit 11: the rate file, opened read-only and read through one buffer.

#include <cstddef>
#include <memory>
#include <rate/byte_source.hpp>
#include <span>

namespace rate {

class InputUnit final : public ByteSource {
public:
    explicit InputUnit(std::size_t buffer_size = 64 * 1024) noexcept;
    // Reads through `buffer`, which the caller owns: the converter lends the
    // memory it has in place already, so that the unit takes no fresh pages.
    explicit InputUnit(std::span<char> buffer) noexcept;
    ~InputUnit() override;
    InputUnit(const InputUnit&) = delete;
    InputUnit& operator=(const InputUnit&) = delete;

    // Connects the file; returns 0 or the errno value of the failure. A
    // directory is refused here (EISDIR) rather than failing at the first
    // read, and so is a buffer that cannot be had (ENOMEM).
    [[nodiscard]] int open(const char* path) noexcept;
    Chunk next_chunk() noexcept override;
    void close() noexcept;

private:
    static void close_quietly(void* unit) noexcept;

    std::unique_ptr<char[]> owned_;
    char* buffer_ = nullptr;
    std::size_t buffer_size_;
    int fd_ = -1;
};

}  // namespace rate
