#pragma once
// What the engine asks of a renderer. Positions are design points (kDesignSize, origin bottom-left);
// the renderer maps them onto its output by exact fit (x and y stretched independently).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Math.h"

namespace eng {

struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// A picture living in the renderer. Shared: the texture cache and every sprite that shows it hold it.
class Texture {
public:
    virtual ~Texture() = default;
    int width() const { return width_; }
    int height() const { return height_; }

protected:
    Texture(int w, int h) : width_(w), height_(h) {}

private:
    int width_, height_;
};

struct Vertex {
    Vec2 pos;        // design space
    float u = 0, v = 0;  // texture coordinates, 0..1, v = 0 at the picture's top
    Color color;     // multiplies the texel; alpha carries the node's cascaded opacity
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Decodes an image file (PNG or JPEG) into a texture. On failure returns null and sets *error.
    virtual std::shared_ptr<Texture> loadTexture(const std::string& path, std::string* error) = 0;
    // A texture from straight (not premultiplied) RGBA8 pixels, rows top to bottom.
    virtual std::shared_ptr<Texture> createTexture(int width, int height, const uint8_t* rgba) = 0;

    virtual void beginFrame(Color clear) = 0;
    // Triangles (count a multiple of 3); texture may be null for flat colour.
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, int count) = 0;
    virtual void endFrame() = 0;

    // Writes the last finished frame to a PNG file through replaceFile: PATH is either the whole
    // picture or as it was. False, with *ERROR set, if anything failed.
    virtual bool savePng(const std::string& path, std::string* error) = 0;

    // Whether the next frame's pixels are needed. A headless renderer draws only when a snapshot or
    // capture waits for the frame; a window always draws.
    virtual bool wantsFrame() const { return true; }
    virtual void requestFrame() {}
};

}  // namespace eng
