#pragma once
// PNG and JPEG pictures read straight into the renderer's pixel layout (ARGB8888: 32-bit pixels
// 0xAARRGGBB, straight alpha), without a conversion pass in between. Frames are written as PNG by
// PngPacking.h.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Result.h"

namespace eng {

// Decodes the PNG or JPEG file held in BYTES, WIDTH x HEIGHT pixels as its header says, into PIXELS
// (rows PITCH bytes apart). An error if the file is not a whole readable picture of that size.
Result<void> decodePicture(const std::string& bytes, int width, int height, uint8_t* pixels, int pitch);

// The same decoding in parts that threads may take at once. A PNG our asset tools store flushes its
// compressed stream every band of rows and lists where the bands start in a private chunk, "flSH"
// (tools/assets/pngstore.py), which other decoders skip: each band is a part, inflated on its own
// into a buffer that stays in the core's cache. Any other picture is one part.
class PictureParts {
public:
    // BYTES (WIDTH x HEIGHT pixels) must outlive the parts.
    PictureParts(const std::string& bytes, int width, int height);
    int count() const { return count_; }
    // Decodes part I into PIXELS, the whole picture's (rows PITCH bytes apart): the rows of its band.
    // Different parts may be decoded at once.
    void decode(int i, uint8_t* pixels, int pitch);
    // Once every part is decoded: success, or what is wrong with the picture. If a band would not
    // inflate on its own (its chunk damaged), the whole picture is decoded again as any decoder would.
    Result<void> finish(uint8_t* pixels, int pitch);

private:
    void decodeBand(int i, uint8_t* pixels, int pitch);

    const std::string& bytes_;
    int width_, height_;
    int count_ = 1;
    size_t channels_ = 0;
    int rowsEach_ = 0;
    const uint8_t* stream_ = nullptr;  // the zlib stream, in the one IDAT chunk
    size_t streamSize_ = 0;
    std::vector<uint32_t> starts_;  // where each band's bytes start in the stream
    std::vector<uint32_t> checks_;  // each band's Adler-32
    std::vector<char> failed_;      // one a band, so that threads write apart
    std::string error_;             // one part: how decoding the whole went
};

}  // namespace eng
