#pragma once
// 32-bit pixels in memory, alpha (or nothing) in the top byte, then red, green, blue: what the engine's
// own loops draw on, and the decoded pictures they read.
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace eng {

// Pixels from (x0, y0) up to but not including (x1, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    PixelRect meet(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool operator==(const PixelRect& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

// WIDTH x HEIGHT pixels, rows PITCH bytes apart; drawing changes none outside CLIP (which lies inside).
struct PixelTarget {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0, height = 0;
    PixelRect clip;
    uint32_t* row(int y) const {
        return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + ptrdiff_t(y) * pitch);
    }
};

// A decoded picture's texels, only ever read: any number of threads may draw from them at once.
struct Texels {
    const uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0, height = 0;
    const uint32_t* row(int y) const {
        return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + ptrdiff_t(y) * pitch);
    }
};

}  // namespace eng
