#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/render/Renderer.h"

// A W x H picture of random texels, made by RENDERER. Unless OPAQUE its texels are clear, opaque or in
// between, as a blend meets them.
inline std::shared_ptr<eng::Texture> noisePicture(eng::Renderer& renderer, std::mt19937& random, int w, int h,
                                                  bool opaque) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(random());
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = opaque ? 255 : std::array<uint8_t, 4>{0, 255, rgba[i], 128}[random() % 4];
    return renderer.createTexture(w, h, rgba.data());
}
