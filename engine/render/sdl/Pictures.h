#pragma once
// PNG and JPEG pictures read straight into the renderer's pixel layout (ARGB8888: 32-bit pixels
// 0xAARRGGBB, straight alpha), without a conversion pass in between. Frames are written as PNG by
// PngPacking.h.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Result.h"

namespace eng {

// Decodes the PNG or JPEG file held in BYTES, WIDTH x HEIGHT pixels as its header says, into PIXELS
// (rows PITCH bytes apart). An error if the file is not a whole readable picture of that size.
Result<void> decodePicture(const std::string& bytes, int width, int height, uint8_t* pixels, int pitch);

}  // namespace eng
