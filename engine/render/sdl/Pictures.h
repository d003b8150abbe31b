#pragma once
// PNG and JPEG pictures read straight into the renderer's pixel layout (ARGB8888: 32-bit pixels
// 0xAARRGGBB, straight alpha) and written back as PNG, without a conversion pass in between.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Result.h"

namespace eng {

// Decodes the PNG or JPEG file held in BYTES, WIDTH x HEIGHT pixels as its header says, into PIXELS
// (rows PITCH bytes apart). An error if the file is not a whole readable picture of that size.
Result<void> decodePicture(const std::string& bytes, int width, int height, uint8_t* pixels, int pitch);

// A frame is written in two steps: its pixels copied at once as the rows a PNG holds, then packed,
// on any thread. The rows are stored unfiltered, each a 0 and then its pixels' red, green, blue and
// (unless every pixel is opaque) alpha: flat art packs about as small so, and it is the cheapest form
// to make.
struct PngRows {
    int width = 0, height = 0;
    int channels = 4;  // 3 when every pixel is opaque
    size_t size() const { return (size_t(width) * size_t(channels) + 1) * size_t(height); }
};
// How the rows of WIDTH x HEIGHT ARGB8888 pixels (rows PITCH bytes apart) are laid out.
PngRows pngRowsOf(int width, int height, const uint8_t* pixels, int pitch);
// The pixels as LAYOUT's rows into ROWS, of LAYOUT.size() bytes.
void toPngRows(const PngRows& layout, const uint8_t* pixels, int pitch, uint8_t* rows);
// The bytes of a PNG holding ROWS, as toPngRows made them.
Result<std::string> encodePng(const PngRows& layout, const uint8_t* rows);

}  // namespace eng
