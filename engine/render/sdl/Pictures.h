#pragma once
// PNG and JPEG pictures read straight into the renderer's pixel layout (ARGB8888: 32-bit pixels
// 0xAARRGGBB, straight alpha) and written back as PNG, without a conversion pass in between.
#include <cstdint>
#include <string>

#include "engine/base/Result.h"

namespace eng {

// Decodes the PNG or JPEG file held in BYTES, WIDTH x HEIGHT pixels as its header says, into PIXELS
// (rows PITCH bytes apart). An error if the file is not a whole readable picture of that size.
Result<void> decodePicture(const std::string& bytes, int width, int height, uint8_t* pixels, int pitch);

// WIDTH x HEIGHT ARGB8888 pixels (rows PITCH bytes apart) as the bytes of a PNG with alpha, made on
// the calling thread. Its rows are stored unfiltered: flat art packs about as small so, and it is the
// cheapest form to make.
Result<std::string> encodePng(int width, int height, const uint8_t* pixels, int pitch);

}  // namespace eng
