#pragma once
// The renderer on SDL2's 2D renderer. Design points (origin bottom-left, y up) are stretched onto the
// output by exact fit, x and y independently. Vertex colours multiply the texels with straight alpha.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/sdl/Pixels.h"

struct SDL_Renderer;
struct SDL_Rect;
struct SDL_Window;
struct SDL_Texture;
union SDL_Event;
struct SDL_Surface;
struct SDL_Vertex;

namespace eng {

class SdlTexture;
class SoftwareDrawer;
class WorkerPool;
struct SdlDevice;

class SdlRenderer : public Renderer {
public:
    // Draws through a window's renderer and takes ownership of it. Frames equal to the one shown are
    // skipped; on SDL's software renderer only what changed is drawn and sent to the screen.
    explicit SdlRenderer(SDL_Renderer* windowRenderer);
    // The renderer for WINDOW: the GPU's, or SDL's software one where there is no GPU or it is emulated
    // in software. Null if neither can be made.
    static SDL_Renderer* createWindowRenderer(SDL_Window* window);
    // SDL's software renderer onto an offscreen WIDTH x HEIGHT pixel surface; needs no display. Frames
    // are drawn only after requestFrame(). Null with *error if SDL cannot make the surface.
    static Result<std::unique_ptr<SdlRenderer>> offscreen(int width, int height);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Reads the file and its header: the texture has its size at once, its pixels when first drawn.
    Result<std::shared_ptr<Texture>> loadTexture(const std::string& path) override;
    std::shared_ptr<Texture> createTexture(int width, int height, const uint8_t* rgba) override;
    // Decodes the picture now, on the decoding threads, unless a frame already has.
    Result<void> decodeNow(const Texture& texture) override;
    void beginFrame(Color clear) override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int count) override;
    void endFrame() override;
    // Decodes every picture the frame needs that is not decoded yet, on the decoding threads, then draws
    // it. A window skips a frame equal to the one it shows, unless the frame was asked for.
    void drawFrame(const Frame& frame) override;
    // Headless: the surface as the last frame left it. Window: the last frame drawn after requestFrame().
    Result<void> savePng(const std::string& path) override;
    // The frame as it is now: the job reads it where it lies, packs and writes it; drawing over it
    // before the job has read it copies it for the job first. An offscreen frame drawn by drawFrame is
    // only recorded: the first job that saves it paints it.
    SaveJob savePngLater(const std::string& path, Durability durability) override;
    // Paints the offscreen frame drawFrame recorded, unless a save's job has (waiting for it if it is).
    void finishFrame() override;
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
    // Threads that decode a frame's pictures together (1: on the drawing thread alone). Default: one a
    // core the process may use, four at most; most: that default.
    void setDecodeThreads(unsigned threads) { decodeThreads_ = threads; }
    // Bands of rows a software frame is drawn in, each on a thread of its own (0: as many as the frame's
    // work is worth, one a core at most; for tests and benchmarks).
    void setDrawBands(unsigned bands) { drawBands_ = bands; }
    // The frames a window skipped because nothing changed (for benchmarks and tests).
    long skippedFrames() const { return skipped_; }

    // Output size in pixels.
    int outputWidth() const { return outputW_; }
    int outputHeight() const { return outputH_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // The offscreen surface (null for a window): the last finished frame once endFrame() returned.
    SDL_Surface* surface() {
        finishFrame();
        return surface_;
    }

    // The SDL texture of a texture this renderer made, decoding it first if need be; null if unreadable.
    // On SDL's software renderer, which draws every picture by the engine's own loops, a copy for SDL's
    // own drawing (tests and benchmarks comparing with it).
    SDL_Texture* sdlTexture(const Texture& texture);

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    void keepWindowFrame();
    // The frame savePng writes: the surface headless, the copy kept after requestFrame() in a window.
    const SDL_Surface* keptFrame() const;
    void drawBatched(const Frame& frame);
    void record(const Frame& frame);
    void drawRecorded(const Frame& frame);
    bool drawDamage(const Frame& frame);
    PixelRect view() const;
    SDL_Surface* drawingSurface();
    void paintSoftware(const std::vector<SDL_Rect>& parts);
    void paintAll();
    void paintInBands(const PixelTarget& target);
    void paintLater();
    std::vector<SDL_Rect> damageAgainstShown(const Frame& frame) const;
    void toPixels(const Vertex* vertices, int count);
    void placeArea();
    void decodeAll(std::vector<SdlTexture*> textures, const std::function<void()>& draw = nullptr);
    void finishDecode(SdlTexture& texture);
    // TEXTURE decoded first if need be: whether it is ready to draw.
    bool readied(SdlTexture& texture);
    static int watchWindow(void* self, SDL_Event* event);

    std::shared_ptr<SdlDevice> device_;  // owns the SDL renderer and the offscreen surface
    SDL_Renderer* renderer_;
    SDL_Surface* surface_;                      // offscreen target, null for a window
    SDL_Surface* lastFrame_ = nullptr;          // window: a copy of the last frame that was asked for
    SDL_Surface* canvas_ = nullptr;             // software window whose pixels are not 32-bit RGB: drawn here
    std::vector<SDL_Vertex> scratch_;           // this call's vertices, in pixels
    std::unique_ptr<SoftwareDrawer> software_;  // only on SDL's software renderer
    // While a recorded frame is drawn the software drawer's calls are kept and painted together at its
    // end; calls made one by one are painted at once, while their pictures surely live.
    bool recording_ = false;
    int outputW_ = 0, outputH_ = 0;
    Area area_;
    bool letterbox_ = false;
    Color bars_;
    bool frameRequested_ = false;
    unsigned decodeThreads_;
    unsigned drawBands_ = 0;
    const std::vector<SdlTexture*>* batch_ = nullptr;  // the pictures a frame being drawn still decodes
    // The process's, started with the first renderer before any library loads elsewhere; it outlives
    // the jobs that pack saved frames.
    WorkerPool* pool_;
    class SpareBlocks;
    std::shared_ptr<SpareBlocks> blocks_;
    struct LentFrame;
    std::vector<std::weak_ptr<LentFrame>> lent_;  // the kept frame, as the jobs saving it still read it
    void takeBackKeptFrame();
    class LaterFrame;
    std::shared_ptr<LaterFrame> later_;  // offscreen: the frame drawFrame recorded, until it is painted
    bool deferring_ = false;             // drawFrame is recording a frame to be painted later
    uint64_t framesDrawn_ = 0;
    Frame shown_;               // window: the frame on screen
    bool shownValid_ = false;   // false until a frame is shown, and once the window is exposed or resized
    long skipped_ = 0;
};

}  // namespace eng
