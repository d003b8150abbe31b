#pragma once
// A picture in an SDL renderer. A loaded picture keeps its file's bytes and is decoded when a frame
// first needs it. On SDL's software renderer, where the engine's own loops draw, its pixels are a block
// of the engine's (SDL would zero a texture's memory, on the drawing thread, before the decoder writes
// every byte of it), with faded copies for steady opacities and the transparent rectangle inside it
// that drawing may skip.
#include <SDL.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/sdl/Pixels.h"
#include "engine/render/sdl/Pictures.h"
#include "engine/render/sdl/SdlMemory.h"

namespace eng {

// Owns the SDL renderer (and the offscreen surface); shared with the textures so that none outlives it.
struct SdlDevice {
    SDL_Renderer* renderer;
    SDL_Surface* surface;
    bool software;
    // Run before any picture's pixels are freed: a frame recorded earlier may still have to be painted
    // from them (set by the renderer while it lives).
    std::function<void()> beforePixelsGo;
    SdlDevice(SDL_Renderer* r, SDL_Surface* s, bool sw) : renderer(r), surface(s), software(sw) {}
    ~SdlDevice();
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;
};

class SdlTexture : public Texture {
public:
    static constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

    // Pixels decoded later from BYTES, the file PATH's contents.
    SdlTexture(std::shared_ptr<SdlDevice> device, int w, int h, std::string path, std::string bytes);
    // Straight RGBA8 pixels, rows top to bottom, made into a texture now.
    SdlTexture(std::shared_ptr<SdlDevice> device, int w, int h, const uint8_t* rgba);
    ~SdlTexture() override;
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    // Not yet decoded, nor failed to.
    bool pending() const { return !texture_ && !pixels_ && outcome_.ok(); }
    // Decoded and finished: ready to draw.
    bool ready() const { return !begun_ && outcome_.ok() && (texture_ || pixels_); }
    // Decoding in three steps, so that the middle one can run on worker threads: begin and finish on
    // the thread that draws. Begin returns false and finish an error when the picture is unreadable.
    // Between the two the picture's parts (PictureParts: the bands of a big PNG of ours) may be decoded
    // by several threads at once; decode does those no thread has taken on and waits for the rest.
    bool beginDecode();
    void decode();
    // Parts the decoding splits into, each of which a thread may take on.
    int parts() const { return parts_ ? parts_->count() : 1; }
    // Decodes a part no thread has taken on yet: false if there is none left.
    bool decodePart();
    // Decoded, every part, by whichever threads took them on.
    bool decoded() const { return done_.load(std::memory_order_acquire); }
    Result<void> finishDecode();
    // Begun and not yet finished.
    bool decoding() const { return begun_; }

    // Whether the picture could be made, and if not why, naming it.
    const Result<void>& outcome() const { return outcome_; }
    // The SDL texture, null until ready or when the picture is unreadable. On SDL's software renderer,
    // which draws from texels(), a copy made when first asked for (for SDL's own drawing in tests).
    SDL_Texture* sdl();
    // Texels inside the picture that are all fully transparent (empty when there is no such block).
    const SDL_Rect& clearInterior() const { return clear_; }
    // Every texel fully opaque (on SDL's software renderer, once decoded): copied over opaque pixels
    // it needs no blending.
    bool opaque() const { return opaque_; }
    // On SDL's software renderer, the pixels the engine's loops read: where decoding writes them (so
    // valid to read once decoded), never moved while the texture lives.
    const Texels& texels() const { return texels_; }
    // A copy with COLOR multiplied in, made once COLOR has been drawn in two frames in a row (FRAME
    // counts the frames drawn); no pixels while the colour is not steady, so the draw modulates. A copy
    // handed out lives at least until the next frame's first call.
    Texels fadedFor(SDL_Color color, uint64_t frame);

private:
    struct Variant {
        Uint32 color;
        uint64_t lastFrame;
        PixelMemory faded;
        Texels texels;
    };
    void makeFaded(Variant& variant, SDL_Color color) const;
    // Lets a frame recorded earlier be painted first, which may read any picture's pixels.
    void beforePixelsGo() const;
    void findClearInterior(const uint8_t* pixels, int pitch);
    void findShape(const uint8_t* pixels, int pitch);

    std::shared_ptr<SdlDevice> device_;
    std::string path_, bytes_;
    SDL_Texture* texture_ = nullptr;
    PixelMemory pixels_;  // on SDL's software renderer, once decoding begins
    Texels texels_;
    Result<void> outcome_ = Result<void>::success();
    // Between beginDecode and finishDecode: where the pixels go, and how decoding went.
    uint8_t* target_ = nullptr;
    int targetPitch_ = 0;
    std::vector<uint8_t> staging_;
    bool decoded_ = false;
    bool begun_ = false;
    std::unique_ptr<PictureParts> parts_;              // of BYTES, until the picture is decoded
    std::atomic<int> nextPart_{0}, partsLeft_{0};     // the next part to take on; those not yet done
    std::atomic<bool> done_{false};                   // every part, once the last is done
    std::string error_;
    SDL_Rect clear_{0, 0, 0, 0};
    bool opaque_ = false;
    std::vector<Variant> variants_;
};

}  // namespace eng
