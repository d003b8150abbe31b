#pragma once
// The renderer on SDL2's 2D renderer. Design points (origin bottom-left, y up) are stretched onto the
// output by exact fit, x and y independently. Vertex colours multiply the texels with straight alpha.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Vertex;

namespace eng {

class SoftwareDrawer;

class SdlRenderer : public Renderer {
public:
    // Draws through a window's renderer and takes ownership of it; every frame is drawn and presented.
    explicit SdlRenderer(SDL_Renderer* windowRenderer);
    // SDL's software renderer onto an offscreen WIDTH x HEIGHT pixel surface; needs no display. Frames
    // are drawn only after requestFrame(). Null with *error if SDL cannot make the surface.
    static std::unique_ptr<SdlRenderer> offscreen(int width, int height, std::string* error);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    std::shared_ptr<Texture> loadTexture(const std::string& path, std::string* error) override;
    std::shared_ptr<Texture> createTexture(int width, int height, const uint8_t* rgba) override;
    void beginFrame(Color clear) override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int count) override;
    void endFrame() override;
    // Headless: the surface as the last frame left it. Window: the last frame drawn after requestFrame().
    bool savePng(const std::string& path, std::string* error) override;
    bool wantsFrame() const override;
    void requestFrame() override { frameRequested_ = true; }

    // Keeps the design's aspect from then on: the design area is the largest that fits, centred, and
    // the output around it is filled with BARS (a window that is not 3:2).
    void setLetterbox(Color bars);
    // Where the design area lies on the output, in pixels from the top-left corner.
    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
    };
    Area drawnArea() const { return area_; }
    // The largest area of DESIGN's shape that fits a WIDTH x HEIGHT output, centred.
    static Area fit(int width, int height, Size design);

    // Output size in pixels.
    int outputWidth() const { return outputW_; }
    int outputHeight() const { return outputH_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // The offscreen surface (null for a window): the last finished frame once endFrame() returned.
    SDL_Surface* surface() const { return surface_; }

    // Shared with the textures so that none outlives the SDL renderer that made it.
    struct Device;

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    void keepWindowFrame();
    void toPixels(const Vertex* vertices, int count);
    void placeArea();

    std::shared_ptr<Device> device_;            // owns the SDL renderer and the offscreen surface
    SDL_Renderer* renderer_;
    SDL_Surface* surface_;                      // offscreen target, null for a window
    SDL_Surface* lastFrame_ = nullptr;          // window: a copy of the last frame that was asked for
    std::vector<SDL_Vertex> scratch_;           // this call's vertices, in pixels
    std::unique_ptr<SoftwareDrawer> software_;  // only on SDL's software renderer
    int outputW_ = 0, outputH_ = 0;
    Area area_;
    bool letterbox_ = false;
    Color bars_;
    bool frameRequested_ = false;
};

}  // namespace eng
