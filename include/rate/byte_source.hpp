#pragma once
// A stream of bytes handed out in chunks, so that the reader scans a buffer
// and never makes a call per character.

#include <cstddef>
#include <string_view>

namespace rate {

struct Chunk {
    const char* data;
    std::size_t size;  // 0 at the end of the input or on an error
    int error;         // errno value of a failed read, else 0
};

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The bytes that follow the previous chunk. The previous chunk's bytes
    // stay valid until this is called again.
    virtual Chunk next_chunk() noexcept = 0;
};

// Bytes already in memory, handed out `chunk_size` at a time: tests use
// small chunks to put every boundary of the text on a buffer boundary.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view text, std::size_t chunk_size = 0) noexcept
        : text_(text), chunk_size_(chunk_size == 0 ? text.size() : chunk_size) {}

    Chunk next_chunk() noexcept override {
        std::size_t n = text_.size() - offset_ < chunk_size_ ? text_.size() - offset_ : chunk_size_;
        Chunk chunk{text_.data() + offset_, n, 0};
        offset_ += n;
        return chunk;
    }

private:
    std::string_view text_;
    std::size_t chunk_size_;
    std::size_t offset_ = 0;
};

}  // namespace rate
