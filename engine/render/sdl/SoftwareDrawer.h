#pragma once
// Drawing without a GPU, wholly by the engine's own loops (Raster.h) on the target's pixels. A frame's
// calls are first turned into a list of fills, copies and triangles, then painted; painting reads only
// that list and decoded pictures, so any thread may paint any part of the frame onto any pixels.
//
// Axis-aligned rectangles (every unrotated sprite) become copies or fills with SDL's arithmetic, every
// other triangle is rasterised. Copies skip what costs without showing: a steady colour or opacity is
// drawn from the picture's faded copy instead of being multiplied in per pixel, an opaque picture
// replaces the pixels without blending, and a picture's clear interior (a frame's empty middle) is left
// out of copies at its own size.
#include <SDL.h>

#include <vector>

#include "engine/render/sdl/Raster.h"

namespace eng {

class SdlTexture;

class SoftwareDrawer {
public:
    // Forgets what was recorded: a new frame.
    void clear() { ops_.clear(); }
    // RECT filled with C, blended or replacing, nothing outside CLIP changed (bars, a frame's clear).
    void fill(const PixelRect& rect, Color c, bool blend, const PixelRect& clip);
    // VERTICES (COUNT a multiple of 3, in pixels of VIEW, the design area on the target, to which they
    // are cut); TEXTURE (decoded) may be null for flat colour. FRAME counts the frames drawn, for
    // steady colours.
    void draw(SdlTexture* texture, const SDL_Vertex* vertices, size_t count, const PixelRect& view, uint64_t frame);
    // How scaled copies sample their pictures. Linear filtering costs several times a nearest copy, so
    // it is worth it only where the whole picture is stretched (a resized window).
    void setScaleMode(SDL_ScaleMode mode) { scaleMode_ = mode; }
    // The whole target, of which copies reaching outside blend as SDL's do there.
    void setOutput(int width, int height) { output_ = {0, 0, width, height}; }

    // Everything recorded since clear(), in order, onto TARGET within its clip. Any thread; several at
    // once on clips apart.
    void paint(const PixelTarget& target) const;
    bool empty() const { return ops_.empty(); }
    // The pixels painting CLIP would touch, counting each as often as a call reaches it.
    long work(const PixelRect& clip) const;

private:
    struct Op {
        enum class Kind { fill, copy, triangle } kind;
        PixelRect bounds;  // what it may change: within the view
        Texels texels;     // none for a flat colour
        bool blend = true;
        Color color;
        Copy copy;
        Corner corners[3];
    };
    struct Rect {
        SDL_FRect target;
        SDL_FPoint uv0, uv1;  // texture coordinates at the target's left-top and right-bottom corners
        SDL_Color color;
    };
    void drawRect(SdlTexture* texture, const Rect& rect, const PixelRect& view, uint64_t frame);
    void addCopy(const Texels& texels, Copy copy, const PixelRect& view);
    void addTriangle(SdlTexture* texture, const SDL_Vertex* three, const PixelRect& view, uint64_t frame);

    std::vector<Op> ops_;
    SDL_ScaleMode scaleMode_ = SDL_ScaleModeNearest;
    PixelRect output_;
};

}  // namespace eng
