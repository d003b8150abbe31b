#pragma once
// What the engine asks of a renderer. Positions are design points (kDesignSize, origin bottom-left);
// the renderer maps them onto its output by exact fit (x and y stretched independently).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Files.h"
#include "engine/base/Math.h"
#include "engine/base/Result.h"

namespace eng {

struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// A picture living in the renderer. Shared: the texture cache and every sprite that shows it hold it.
// Its size is known from the moment it is loaded; a renderer may decode its pixels later.
class Texture {
public:
    virtual ~Texture() = default;
    int width() const { return width_; }
    int height() const { return height_; }
    // Never the same for two textures of one run, so that frames can be compared by it.
    uint64_t serial() const { return serial_; }

protected:
    Texture(int w, int h);

private:
    int width_, height_;
    uint64_t serial_;
};

struct Vertex {
    Vec2 pos;        // design space
    float u = 0, v = 0;  // texture coordinates, 0..1, v = 0 at the picture's top
    Color color;     // multiplies the texel; alpha carries the node's cascaded opacity
};

// One frame's drawing, recorded before anything is drawn: the calls in order, their vertices back to
// back. Two frames are equal when they would draw the same pixels.
struct Frame {
    struct Call {
        const Texture* texture;  // null for flat colour
        uint64_t serial;         // the texture's, 0 for flat colour
        int first, count;        // into vertices
    };
    Color clear;
    std::vector<Call> calls;
    std::vector<Vertex> vertices;

    void clearAll(Color background);
    void add(const Texture* texture, const Vertex* v, int count);
    bool operator==(const Frame& other) const;
};

// The largest picture side the game draws, in pixels: what every GPU it runs on can hold as a texture.
// A picture whose header claims more is refused when it is loaded.
inline constexpr int kMaxPictureSide = 4096;

class Renderer {
public:
    virtual ~Renderer() = default;

    // Decodes an image file (PNG or JPEG) into a texture.
    virtual Result<std::shared_ptr<Texture>> loadTexture(const std::string& path) = 0;
    // Makes TEXTURE's pixels ready now, if the renderer decodes them later: an error naming the picture
    // when they cannot be decoded in full. For pictures play depends on, checked when bound.
    virtual Result<void> decodeNow(const Texture& texture);
    // A texture from straight (not premultiplied) RGBA8 pixels, rows top to bottom.
    virtual std::shared_ptr<Texture> createTexture(int width, int height, const uint8_t* rgba) = 0;

    virtual void beginFrame(Color clear) = 0;
    // Triangles (count a multiple of 3); texture may be null for flat colour.
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, int count) = 0;
    virtual void endFrame() = 0;

    // Draws a recorded frame: by default beginFrame, every call, endFrame. A renderer may make all of
    // the frame's pictures ready at once first, and skip what the output already shows.
    virtual void drawFrame(const Frame& frame);

    // Writes the last finished frame to a PNG file through replaceFile: PATH is either the whole
    // picture or as it was.
    virtual Result<void> savePng(const std::string& path) = 0;
    // Encodes and writes a frame kept earlier; run once, on any thread.
    using SaveJob = std::function<Result<void>()>;
    // The same in two parts, written as DURABILITY says: the frame is kept now, and the job returned
    // encodes and writes it. By default the job only reports a save done now.
    virtual SaveJob savePngLater(const std::string& path, Durability durability);

    // Makes the pixels of the last frame drawn now, on this thread, where the renderer leaves them to the
    // job that saves the frame (see SdlRenderer): for whoever needs the frame itself drawn.
    virtual void finishFrame() {}

    // Whether the next frame's pixels are needed. A headless renderer draws only when a snapshot or
    // capture waits for the frame; a window always draws.
    virtual bool wantsFrame() const { return true; }
    virtual void requestFrame() {}

    // Told once for each picture that turns out unreadable only when its pixels are decoded.
    void setPictureErrors(std::function<void(const std::string&)> report) { pictureErrors_ = std::move(report); }

protected:
    void reportPictureError(const std::string& error) const {
        if (pictureErrors_) pictureErrors_(error);
    }

private:
    std::function<void(const std::string&)> pictureErrors_;
};

}  // namespace eng
