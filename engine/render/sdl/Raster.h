#pragma once
// The engine's own pixel loops: fills, copies and triangles onto a PixelTarget. Each pixel's value
// depends only on the call and the pixel, never on the clip, so a frame drawn in pieces (bands of rows,
// changed rectangles) gives the same pixels as one drawn whole. Fills and copies use the arithmetic of
// SDL's software renderer, byte for byte where its copy lies inside its target; triangles are the
// engine's own. All are safe to run on any thread, several at once on disjoint clips.
#include "engine/render/Renderer.h"
#include "engine/render/sdl/Pixels.h"

namespace eng {

// RECT, cut to the clip, filled with C: replacing the pixels, or blended over them as SDL's blended fill.
void fillRect(const PixelTarget& target, const PixelRect& rect, Color c, bool blend);

// A rectangle of texels copied onto a rectangle of whole pixels, each pixel taking the texel nearest its
// centre in SDL's 16.16 steps (or, LINEAR, the four around it weighed), COLOR multiplied in.
struct Copy {
    PixelRect source;  // inside the texels
    PixelRect to;      // before the clip
    bool flipX = false, flipY = false;
    Color color;
    bool blend = true;  // false: the texels replace the pixels (an opaque picture, uncoloured)
    bool linear = false;
    // Uncoloured, blended as SDL blends a copy at its own size even when scaled.
    bool blendsAsOwnSize = false;
};
void copyTexels(const PixelTarget& target, const Texels& texels, const Copy& copy);

// A triangle's corner: its position in target pixels, its texture coordinates (0..1, those outside
// take the picture's edge texels) and its colour, interpolated across the triangle when they differ.
struct Corner {
    float x, y, u, v;
    Color color;
};
// Covers the pixels whose centres lie inside, and those on an edge only where it is a top or left one,
// so triangles sharing an edge leave no gap and draw no pixel twice; samples the nearest texel. TEXELS
// null for flat colour. Corners no float arithmetic can place (not finite) draw nothing.
void fillTriangle(const PixelTarget& target, const Texels* texels, const Corner (&corners)[3], bool blend);

}  // namespace eng
