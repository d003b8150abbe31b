#pragma once
// Drawing on SDL 2.26's software renderer, around two faults of its triangle blitter: it interpolates
// texture coordinates in 32-bit integers, which overflow (reading outside the texture, even crashing)
// once a triangle's area times its texel coordinates grows large, and it is several times slower than
// a copy. So axis-aligned rectangles (every unrotated sprite) are drawn as clipped copies or fills,
// rotated rectangles as rotated copies, and every other triangle is clipped to the target and split
// until the blitter's arithmetic fits.
//
// Copies skip what costs without showing: a steady colour or opacity is drawn from the picture's faded
// copy instead of being multiplied in per pixel, and a picture's clear interior (a frame's empty middle)
// is left out of copies at its own size.
#include <SDL.h>

#include <vector>

namespace eng {

class SdlTexture;

class SoftwareDrawer {
public:
    // SURFACE: the renderer's offscreen target, null for a window's.
    SoftwareDrawer(SDL_Renderer* renderer, SDL_Surface* surface) : renderer_(renderer), surface_(surface) {}

    // VERTICES (COUNT a multiple of 3, positions in target pixels) onto a WIDTH x HEIGHT pixel target;
    // TEXTURE (decoded) may be null for flat colour. FRAME counts the frames drawn, for steady colours.
    void draw(SdlTexture* texture, const SDL_Vertex* vertices, size_t count, int width, int height, uint64_t frame);
    // How scaled copies sample their pictures. Linear filtering costs a software renderer several times
    // a nearest copy, so it is worth it only where the whole picture is stretched (a resized window).
    void setScaleMode(SDL_ScaleMode mode) { scaleMode_ = mode; }

private:
    struct Rect {
        SDL_FRect target;
        SDL_FPoint uv0, uv1;  // texture coordinates at the target's left-top and right-bottom corners
        SDL_Color color;
    };
    struct Turned {
        SDL_FRect target;      // before turning, about its centre
        double degrees;        // clockwise on the target
        SDL_RendererFlip flip;
        SDL_FPoint uv0, uv1;   // the smallest and largest texture coordinates
        SDL_Color color;
    };
    void drawRect(SdlTexture* texture, const Rect& rect, uint64_t frame);
    void drawTurned(SdlTexture* texture, const Turned& turned, uint64_t frame);
    bool blendCopy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target, SDL_Color color);
    void copyAround(SDL_Texture* texture, const SDL_Rect& hole, const SDL_Rect& source, const SDL_FRect& target,
                    int flip);
    void appendTriangle(const SDL_Vertex* three);
    void clipToTarget();
    template <class Distance>
    void clipSide(Distance distance);
    void appendPieces(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
    void appendSplit(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
    double load(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) const;
    void flushTriangles(SDL_Texture* texture);

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    std::vector<int> columns_;  // a scaled copy's texel column for each pixel
    std::vector<SDL_Vertex> triangles_, polygon_, side_;
    float width_ = 0, height_ = 0;
    int textureW_ = 0, textureH_ = 0;
    SDL_ScaleMode scaleMode_ = SDL_ScaleModeNearest;
};

}  // namespace eng
