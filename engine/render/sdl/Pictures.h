#pragma once
// PNG and JPEG pictures read straight into the renderer's pixel layout (ARGB8888: 32-bit pixels
// 0xAARRGGBB, straight alpha) and written back as PNG, without a conversion pass in between.
#include <cstdint>
#include <optional>
#include <string>

namespace eng {

class WorkerPool;

// Decodes the PNG or JPEG file held in BYTES, WIDTH x HEIGHT pixels as its header says, into PIXELS
// (rows PITCH bytes apart). False with *error if the file is not a whole readable picture of that size.
bool decodePicture(const std::string& bytes, int width, int height, uint8_t* pixels, int pitch, std::string* error);

// WIDTH x HEIGHT ARGB8888 pixels (rows PITCH bytes apart) as the bytes of a PNG with alpha, or nothing
// with *error set. The work is shared out over POOL's threads.
std::optional<std::string> encodePng(int width, int height, const uint8_t* pixels, int pitch, WorkerPool& pool,
                                     std::string* error);

}  // namespace eng
