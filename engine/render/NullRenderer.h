#pragma once
// A renderer that draws nothing: pictures get their real sizes (read from the PNG or JPEG header) and no
// pixels. Used by tests and by headless runs that take no snapshot.
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Renderer.h"

namespace eng {

class NullRenderer : public Renderer {
public:
    Result<std::shared_ptr<Texture>> loadTexture(const std::string& path) override;
    std::shared_ptr<Texture> createTexture(int width, int height, const uint8_t* rgba) override;
    void beginFrame(Color) override {}
    void drawTriangles(const Texture*, const Vertex*, int count) override { triangles_ += count / 3; }
    void endFrame() override { ++frames_; }
    Result<void> savePng(const std::string&) override;
    bool wantsFrame() const override { return false; }

    int frames() const { return frames_; }
    long triangles() const { return triangles_; }

private:
    int frames_ = 0;
    long triangles_ = 0;
};

struct PictureSize {
    int width = 0;
    int height = 0;
};
// Width and height from a PNG or JPEG file's header; nothing if it is neither or is cut short.
std::optional<PictureSize> readImageSize(const std::string& bytes);

struct PictureFile {
    std::string bytes;
    PictureSize size;
};
// The bytes of the picture file PATH and its size from its header, or an error naming the file:
// unreadable, neither PNG nor JPEG, or larger than kMaxPictureSide a side.
Result<PictureFile> readPictureFile(const std::string& path);

}  // namespace eng
