/*
 * Takes a picture's size from its PNG or JPEG header without decoding it, and gives textures that
 * carry this size alone. Loading runs from the file's bytes through the header check and the side
 * limit to the texture, so a bad header fails here too, but damaged pixel data goes unnoticed.
 */
#include "engine/render/NullRenderer.h"

#include "engine/base/Files.h"

namespace eng {

namespace {
class SizedTexture : public Texture {
public:
    SizedTexture(int w, int h) : Texture(w, h) {}
};

// Big-endian, as both formats store their numbers. Going through uint8_t keeps bytes from 0x80 up
// from sign-extending where char is signed. The caller checks the length first.
uint32_t be32(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}
uint32_t be16(const std::string& s, size_t at) { return (uint32_t(uint8_t(s[at])) << 8) | uint8_t(s[at + 1]); }
}  // namespace

std::optional<PictureSize> readImageSize(const std::string& b) {
    static const char kPng[] = "\x89PNG\r\n\x1a\n";
    auto sized = [](uint32_t width, uint32_t height) -> std::optional<PictureSize> {
        if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return std::nullopt;
        return PictureSize{int(width), int(height)};
    };
    // The signature takes 8 bytes, the first chunk's length and type 4 each, so the width is at
    // 16, the height at 20, and 24 bytes are enough.
    if (b.size() >= 24 && b.compare(0, 8, kPng, 8) == 0) return sized(be32(b, 16), be32(b, 20));
    if (b.size() >= 4 && uint8_t(b[0]) == 0xFF && uint8_t(b[1]) == 0xD8) {
        size_t i = 2;
        while (i + 9 < b.size()) {
            if (uint8_t(b[i]) != 0xFF) return std::nullopt;
            uint8_t marker = uint8_t(b[i + 1]);
            uint32_t len = be16(b, i + 2);
            // C4, C8 and CC fall within the range of frame headers but are other segments, which
            // hold no size.
            bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            // The height is stored before the width.
            if (sof) return sized(be16(b, i + 7), be16(b, i + 5));
            // The length counts its own two bytes but not the marker's: from 2, a length of 16
            // leads to 20.
            i += 2 + len;
        }
    }
    return std::nullopt;
}

Result<PictureFile> readPictureFile(const std::string& path) {
    auto bytes = readFile(path);
    std::optional<PictureSize> size;
    if (bytes) size = readImageSize(*bytes);
    if (!size) return Result<PictureFile>::failure("not a readable PNG or JPEG picture: " + path);
    if (size->width > kMaxPictureSide || size->height > kMaxPictureSide)
        return Result<PictureFile>::failure("picture larger than the game draws: " + path + " (" +
                                            std::to_string(size->width) + " x " + std::to_string(size->height) +
                                            ", at most " + std::to_string(kMaxPictureSide) + " a side)");
    return Result<PictureFile>::success({bytes.take(), *size});
}

Result<std::shared_ptr<Texture>> NullRenderer::loadTexture(const std::string& path) {
    auto picture = readPictureFile(path);
    if (!picture) return Result<std::shared_ptr<Texture>>::failure(picture.error());
    return Result<std::shared_ptr<Texture>>::success(
        std::make_shared<SizedTexture>(picture->size.width, picture->size.height));
}

std::shared_ptr<Texture> NullRenderer::createTexture(int width, int height, const uint8_t*) {
    return std::make_shared<SizedTexture>(width, height);
}

Result<void> NullRenderer::savePng(const std::string&) {
    return Result<void>::failure("this renderer keeps no pixels");
}

}  // namespace eng
