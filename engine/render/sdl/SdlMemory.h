#pragma once
// Memory for pixels: SDL's allocations of a megabyte and more (surfaces, textures on the software
// renderer) taken as big blocks (engine/base/BigBlocks.h), and the blocks the engine keeps its own
// pictures in.
#include <cstddef>
#include <cstdint>

namespace eng {

// Safe to call at any time and more than once: blocks SDL took before are still given back to the
// allocator they came from.
void useBigBlocksInSdl();

// BYTES that are not zeroed first, since whoever asks writes every byte: a megabyte and more straight
// from the kernel, in huge pages where it gives them, less from malloc. So no thread touches the pages
// before the one that writes them (a decoding thread, not the one that draws), and none writes them
// twice. Null if there is no memory.
class PixelMemory {
public:
    PixelMemory() = default;
    explicit PixelMemory(size_t bytes);
    ~PixelMemory();
    PixelMemory(PixelMemory&& other) noexcept;
    PixelMemory& operator=(PixelMemory&& other) noexcept;
    PixelMemory(const PixelMemory&) = delete;
    PixelMemory& operator=(const PixelMemory&) = delete;

    uint8_t* data() const { return data_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    uint8_t* data_ = nullptr;
    size_t bytes_ = 0;
};

}  // namespace eng
