#include "engine/render/NullRenderer.h"

#include "engine/base/Files.h"

namespace eng {

namespace {
class SizedTexture : public Texture {
public:
    SizedTexture(int w, int h) : Texture(w, h) {}
};

uint32_t be32(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}
uint32_t be16(const std::string& s, size_t at) { return (uint32_t(uint8_t(s[at])) << 8) | uint8_t(s[at + 1]); }
}  // namespace

bool readImageSize(const std::string& b, int* width, int* height) {
    static const char kPng[] = "\x89PNG\r\n\x1a\n";
    if (b.size() >= 24 && b.compare(0, 8, kPng, 8) == 0) {
        *width = int(be32(b, 16));
        *height = int(be32(b, 20));
        return *width > 0 && *height > 0;
    }
    if (b.size() >= 4 && uint8_t(b[0]) == 0xFF && uint8_t(b[1]) == 0xD8) {
        size_t i = 2;
        while (i + 9 < b.size()) {
            if (uint8_t(b[i]) != 0xFF) return false;
            uint8_t marker = uint8_t(b[i + 1]);
            uint32_t len = be16(b, i + 2);
            bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (sof) {
                *height = int(be16(b, i + 5));
                *width = int(be16(b, i + 7));
                return *width > 0 && *height > 0;
            }
            i += 2 + len;
        }
    }
    return false;
}

Result<std::string> readPictureFile(const std::string& path, int* width, int* height) {
    auto bytes = readFile(path);
    std::string why;
    if (!bytes || !readImageSize(*bytes, width, height))
        why = "not a readable PNG or JPEG picture: " + path;
    else if (*width > kMaxPictureSide || *height > kMaxPictureSide)
        why = "picture larger than the game draws: " + path + " (" + std::to_string(*width) + " x " +
              std::to_string(*height) + ", at most " + std::to_string(kMaxPictureSide) + " a side)";
    if (why.empty()) return Result<std::string>::success(bytes.take());
    return Result<std::string>::failure(why);
}

Result<std::shared_ptr<Texture>> NullRenderer::loadTexture(const std::string& path) {
    int w = 0, h = 0;
    auto bytes = readPictureFile(path, &w, &h);
    if (!bytes) return Result<std::shared_ptr<Texture>>::failure(bytes.error());
    return Result<std::shared_ptr<Texture>>::success(std::make_shared<SizedTexture>(w, h));
}

std::shared_ptr<Texture> NullRenderer::createTexture(int width, int height, const uint8_t*) {
    return std::make_shared<SizedTexture>(width, height);
}

Result<void> NullRenderer::savePng(const std::string&) {
    return Result<void>::failure("this renderer keeps no pixels");
}

}  // namespace eng
