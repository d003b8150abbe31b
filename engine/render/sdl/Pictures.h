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
// alpha: flat art packs about as small so, and it is the cheapest form to make.
size_t pngRowsSize(int width, int height);
// WIDTH x HEIGHT ARGB8888 pixels (rows PITCH bytes apart) as PNG rows into ROWS, of pngRowsSize bytes.
void toPngRows(int width, int height, const uint8_t* pixels, int pitch, uint8_t* rows);
// The bytes of a PNG with alpha holding ROWS, as toPngRows made them.
Result<std::string> encodePng(int width, int height, const uint8_t* rows);

}  // namespace eng
