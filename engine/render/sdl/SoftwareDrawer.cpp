#include "engine/render/sdl/SoftwareDrawer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/render/sdl/SdlTexture.h"

namespace eng {

namespace {

// The blitter works in half pixels, so its doubled area is 8 x the area in pixels; products of that
// with a texel coordinate or a colour step stay below 2^31 with a margin of two.
constexpr double kMaxAreaTimesCoordinate = double(1u << 31) / 8 / 2;
// Pieces a triangle may be split into; one that needs more (texture coordinates far outside the
// picture) is not drawn. Splitting halves the area each time, so this also bounds the depth.
constexpr double kMaxPieces = 4096;
// Copies go through surfaces as large as their target, so a target more than this many times the
// output's size across is drawn as clipped triangles instead.
constexpr float kMaxCopyReach = 2;
// How far, in pixels, a rotated copy's corners may lie from those of the quad it draws.
constexpr float kMaxCornerShift = 0.5f;

bool sameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool samePoint(const SDL_FPoint& a, const SDL_FPoint& b) { return a.x == b.x && a.y == b.y; }

bool inRange(const SDL_FPoint& uv) { return uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1; }

// Two triangles of one colour, their texture coordinates inside the texture, on four distinct corners
// that each show one texel: CORNERS gets them and INDEX, for each vertex, which corner it is.
bool fourCorners(const SDL_Vertex* six, SDL_Vertex (&corners)[4], int (&index)[6]) {
    int count = 0;
    for (int k = 0; k < 6; ++k) {
        const SDL_Vertex& v = six[k];
        if (!sameColor(v.color, six[0].color) || !inRange(v.tex_coord)) return false;
        int found = 0;
        while (found < count && !samePoint(corners[found].position, v.position)) ++found;
        if (found == count) {
            if (count == 4) return false;
            corners[count++] = v;
        } else if (!samePoint(corners[found].tex_coord, v.tex_coord)) {
            return false;
        }
        index[k] = found;
    }
    return count == 4;
}

// Two triangles tiling an axis-aligned rectangle, of one colour, whose texture coordinates follow the
// axes (u changes only along x, v only along y, either way round) and stay inside the texture.
template <class Rect>
std::optional<Rect> plainRect(const SDL_Vertex* six) {
    SDL_Vertex corners[4];
    int index[6];
    if (!fourCorners(six, corners, index)) return std::nullopt;
    int sameXs = 0, sameYs = 0, sharedDiagonals = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            const SDL_Vertex& a = corners[i];
            const SDL_Vertex& b = corners[j];
            bool sameX = a.position.x == b.position.x, sameY = a.position.y == b.position.y;
            if (sameX || sameY) {
                if (sameX ? a.tex_coord.x != b.tex_coord.x : a.tex_coord.y != b.tex_coord.y) return std::nullopt;
                sameXs += sameX;
                sameYs += sameY;
                continue;
            }
            // A diagonal: the two triangles tile the rectangle only if both hold this one.
            int inFirst = 0, inSecond = 0;
            for (int k = 0; k < 3; ++k) inFirst += index[k] == i || index[k] == j;
            for (int k = 3; k < 6; ++k) inSecond += index[k] == i || index[k] == j;
            sharedDiagonals += inFirst == 2 && inSecond == 2;
        }
    // Two x values and two y values, two corners each: a rectangle.
    if (sameXs != 2 || sameYs != 2 || sharedDiagonals != 1) return std::nullopt;

    const SDL_Vertex* leftTop = &corners[0];
    const SDL_Vertex* rightBottom = &corners[0];
    for (const SDL_Vertex& c : corners) {
        if (c.position.x <= leftTop->position.x && c.position.y <= leftTop->position.y) leftTop = &c;
        if (c.position.x >= rightBottom->position.x && c.position.y >= rightBottom->position.y) rightBottom = &c;
    }
    Rect rect;
    rect.target = {leftTop->position.x, leftTop->position.y, rightBottom->position.x - leftTop->position.x,
                   rightBottom->position.y - leftTop->position.y};
    rect.uv0 = leftTop->tex_coord;
    rect.uv1 = rightBottom->tex_coord;
    rect.color = six[0].color;
    return rect;
}

// Two triangles tiling a rectangle at any angle (or a parallelogram within a fraction of a pixel of
// one), of one colour, whose texture coordinates run along its sides and stay inside the texture: a
// rotated copy draws it.
template <class Turned>
std::optional<Turned> turnedRect(const SDL_Vertex* six) {
    SDL_Vertex corners[4];
    int index[6];
    if (!fourCorners(six, corners, index)) return std::nullopt;
    float u0 = 1, u1 = 0, v0 = 1, v1 = 0;
    for (const SDL_Vertex& c : corners) {
        u0 = std::min(u0, c.tex_coord.x), u1 = std::max(u1, c.tex_coord.x);
        v0 = std::min(v0, c.tex_coord.y), v1 = std::max(v1, c.tex_coord.y);
    }
    if (!(u0 < u1 && v0 < v1)) return std::nullopt;
    // The corners by the texel they show: top-left, top-right, bottom-left, bottom-right.
    int role[4] = {-1, -1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint& uv = corners[i].tex_coord;
        if ((uv.x != u0 && uv.x != u1) || (uv.y != v0 && uv.y != v1)) return std::nullopt;
        int r = (uv.x == u1 ? 1 : 0) + (uv.y == v1 ? 2 : 0);
        if (role[r] >= 0) return std::nullopt;
        role[r] = i;
    }
    // Each triangle holds one diagonal, the same one.
    auto holds = [&](int first, int a, int b) {
        int n = 0;
        for (int k = first; k < first + 3; ++k) n += index[k] == a || index[k] == b;
        return n == 2;
    };
    bool diagonal = (holds(0, role[0], role[3]) && holds(3, role[0], role[3])) ||
                    (holds(0, role[1], role[2]) && holds(3, role[1], role[2]));
    if (!diagonal) return std::nullopt;
    const SDL_FPoint t = corners[role[0]].position, u = corners[role[1]].position, v = corners[role[2]].position,
                     w = corners[role[3]].position;
    const float ax = u.x - t.x, ay = u.y - t.y, bx = v.x - t.x, by = v.y - t.y;
    const float across = std::hypot(ax, ay), down = std::hypot(bx, by);
    if (across < 1 || down < 1) return std::nullopt;
    if (std::fabs(t.x + ax + bx - w.x) > 0.01f || std::fabs(t.y + ay + by - w.y) > 0.01f) return std::nullopt;
    // Mirrored (the sides turn the other way round): the copy flips horizontally and its x axis runs
    // from the top-right texel.
    const bool mirrored = ax * by - ay * bx < 0;
    // A part under a slightly uneven scale is a parallelogram a hair off square. The copy, centred on
    // it, keeps its top side and squares the left one, so each corner moves by half the left side's
    // step off square; SDL rounds the copy's target to whole pixels anyway.
    const float squareX = -ay / across * down, squareY = ax / across * down;
    const float offX = mirrored ? bx + squareX : bx - squareX, offY = mirrored ? by + squareY : by - squareY;
    if (std::hypot(offX, offY) / 2 > kMaxCornerShift) return std::nullopt;
    Turned turned;
    turned.degrees = std::atan2(mirrored ? -ay : ay, mirrored ? -ax : ax) * 180.0 / M_PI;
    turned.flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    const float cx = t.x + (ax + bx) / 2, cy = t.y + (ay + by) / 2;
    turned.target = {cx - across / 2, cy - down / 2, across, down};
    turned.uv0 = {u0, v0};
    turned.uv1 = {u1, v1};
    turned.color = six[0].color;
    return turned;
}

float area(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return std::fabs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                     (b.position.y - a.position.y) * (c.position.x - a.position.x)) /
           2;
}

bool finite(const SDL_Vertex& v) {
    return std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.tex_coord.x) &&
           std::isfinite(v.tex_coord.y);
}

// A copy's target, of at most REACH x the output's larger side across, and within that of the output.
bool withinReach(const SDL_FRect& target, float width, float height) {
    const float reach = kMaxCopyReach * std::max(width, height);
    return target.w <= reach && target.h <= reach && target.x >= -reach && target.y >= -reach &&
           target.x <= width + reach && target.y <= height + reach;
}

bool inside(const SDL_Vertex* v, float width, float height) {
    for (int i = 0; i < 3; ++i) {
        const SDL_FPoint& p = v[i].position;
        if (!(p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height)) return false;
    }
    return true;
}

SDL_Vertex lerp(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto mix = [t](float p, float q) { return p + (q - p) * t; };
    auto mix8 = [t](Uint8 p, Uint8 q) { return Uint8(std::lround(float(p) + (float(q) - float(p)) * t)); };
    SDL_Vertex v;
    v.position = {mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)};
    v.tex_coord = {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)};
    v.color = {mix8(a.color.r, b.color.r), mix8(a.color.g, b.color.g), mix8(a.color.b, b.color.b),
               mix8(a.color.a, b.color.a)};
    return v;
}

}  // namespace

void SoftwareDrawer::draw(SdlTexture* texture, const SDL_Vertex* v, size_t count, int width, int height,
                          uint64_t frame) {
    width_ = float(width);
    height_ = float(height);
    textureW_ = textureH_ = 0;
    SDL_Texture* sdl = texture ? texture->sdl() : nullptr;
    if (sdl) SDL_QueryTexture(sdl, nullptr, nullptr, &textureW_, &textureH_);
    triangles_.clear();
    for (size_t i = 0; i + 3 <= count;) {
        if (i + 6 <= count) {
            auto rect = plainRect<Rect>(v + i);
            if (rect && withinReach(rect->target, width_, height_)) {
                // Keeps the drawing order: triangles gathered so far go first.
                flushTriangles(sdl);
                drawRect(texture, *rect, frame);
                i += 6;
                continue;
            }
            if (sdl) {
                auto turned = turnedRect<Turned>(v + i);
                if (turned && withinReach(turned->target, width_, height_)) {
                    flushTriangles(sdl);
                    drawTurned(texture, *turned, frame);
                    i += 6;
                    continue;
                }
            }
        }
        appendTriangle(v + i);
        i += 3;
    }
    flushTriangles(sdl);
}

namespace {

// Whole texels: copies take an integer source rectangle, at least one texel wide and high.
SDL_Rect sourceRect(SDL_FPoint uv0, SDL_FPoint uv1, int w, int h) {
    auto span = [](float a, float b, int size, int* from, int* length) {
        *from = std::min(int(std::lround(std::min(a, b) * float(size))), size - 1);
        *length = std::max(int(std::lround(std::max(a, b) * float(size))) - *from, 1);
    };
    SDL_Rect source;
    span(uv0.x, uv1.x, w, &source.x, &source.w);
    span(uv0.y, uv1.y, h, &source.y, &source.h);
    return source;
}

bool white(const SDL_Color& c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }

// What to copy for colour C: the picture itself, its faded copy, or the picture with C set as its
// modulation (*MODULATED then says to reset it after the copy).
SDL_Texture* paintFor(SdlTexture& texture, const SDL_Color& c, uint64_t frame, bool* modulated) {
    *modulated = false;
    if (white(c)) return texture.sdl();
    if (SDL_Texture* faded = texture.fadedFor(c, frame)) return faded;
    *modulated = true;
    SDL_SetTextureColorMod(texture.sdl(), c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture.sdl(), c.a);
    return texture.sdl();
}

// Triangles take their colour from the vertices alone.
void unmodulate(SDL_Texture* texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

bool wholePixel(float f) { return f == std::floor(f) && f >= 0; }

// A width of 95.99998 pixels, left by the corners' float arithmetic, would be cut to 95 and the picture
// squeezed by a scaled blit: a size that close to the picture's is the picture's.
void snapToPicture(SDL_FRect* target, const SDL_Rect& source) {
    constexpr float kSnap = 1e-3f;
    if (std::fabs(target->w - float(source.w)) < kSnap) target->w = float(source.w);
    if (std::fabs(target->h - float(source.h)) < kSnap) target->h = float(source.h);
}

}  // namespace

void SoftwareDrawer::drawRect(SdlTexture* texture, const Rect& rect, uint64_t frame) {
    const SDL_Color& c = rect.color;
    if (!texture) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &rect.target);
        return;
    }
    SDL_Rect source = sourceRect(rect.uv0, rect.uv1, textureW_, textureH_);
    int flip = (rect.uv0.x > rect.uv1.x ? SDL_FLIP_HORIZONTAL : 0) | (rect.uv0.y > rect.uv1.y ? SDL_FLIP_VERTICAL : 0);
    SDL_FRect target = rect.target;
    snapToPicture(&target, source);
    bool modulated = false;
    SDL_Texture* paint = paintFor(*texture, c, frame, &modulated);
    SDL_SetTextureScaleMode(paint, scaleMode_);
    const SDL_Rect& hole = texture->clearInterior();
    // Left out only where the copy is texel for pixel on whole pixels, so that the pieces meet exactly.
    const bool skipsHole = hole.w > 0 && target.w == float(source.w) && target.h == float(source.h) &&
                           wholePixel(target.x) && wholePixel(target.y);
    // Every pixel below is opaque (each frame starts from an opaque clear), so an opaque picture drawn
    // as it is covers them the same unblended, at a fraction of a blend's cost.
    const bool unblended = texture->opaque() && paint == texture->sdl() && !modulated;
    if (unblended) SDL_SetTextureBlendMode(paint, SDL_BLENDMODE_NONE);
    if (skipsHole)
        copyAround(paint, hole, source, target, flip);
    else if (unblended || flip || !blendCopy(paint, source, target, modulated ? c : SDL_Color{255, 255, 255, 255}))
        SDL_RenderCopyExF(renderer_, paint, &source, &target, 0, nullptr, SDL_RendererFlip(flip));
    if (unblended) SDL_SetTextureBlendMode(paint, SDL_BLENDMODE_BLEND);
    if (modulated) unmodulate(paint);
}

namespace {

// One row of SDL's blended copy: the colour multiplied in, then straight alpha over, each channel
// divided by 255 exactly; texels that end fully clear leave the pixel as it is and fully opaque ones
// replace it, as that arithmetic gives.
template <bool Modulated>
void blendRow(const Uint32* texels, const std::vector<int>& columns, SDL_Color c, Uint32* pixels) {
    for (size_t x = 0; x < columns.size(); ++x) {
        Uint32 s = texels[columns[x]];
        Uint32 a = s >> 24;
        if (Modulated) {
            a = a * c.a / 255;
            s = a << 24 | ((s >> 16 & 0xFF) * c.r / 255) << 16 | ((s >> 8 & 0xFF) * c.g / 255) << 8 | (s & 0xFF) * c.b / 255;
        }
        if (a == 0) continue;
        if (a == 255) {
            pixels[x] = s;
            continue;
        }
        const Uint32 d = pixels[x], keep = 255 - a;
        auto channel = [&](int shift) {
            const Uint32 premultiplied = ((s >> shift) & 0xFF) * a / 255;
            return (premultiplied + keep * ((d >> shift) & 0xFF) / 255) << shift;
        };
        pixels[x] = (a + keep * (d >> 24) / 255) << 24 | channel(16) | channel(8) | channel(0);
    }
}

// SDL's blend of a picture copied at its own size, unmodulated, onto 32-bit pixels on x86 (its
// MMX-era loop): each channel is texel x alpha / 256 plus pixel x (255 - alpha) / 256, the alpha channel
// 255 x alpha / 256 plus the same; clear texels leave the pixel, opaque ones replace it.
inline Uint32 blendPlainPixel(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const Uint32 keep = 255 - a;
    auto channel = [&](int shift, Uint32 times) {
        return ((((s >> shift) & 0xFF) * times >> 8) + (((d >> shift) & 0xFF) * keep >> 8)) << shift;
    };
    return channel(24, 255) | channel(16, a) | channel(8, a) | channel(0, a);
}

// The same, four pixels at a time: SDL's loop takes them one by one, and is most of a sprite frame.
void blendPlainRow(const Uint32* texels, int width, Uint32* pixels) {
    int x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), lowByte = _mm_set1_epi16(0xFF);
    const __m128i alphaLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    auto half = [&](__m128i s, __m128i d, __m128i alpha) {
        const __m128i times = _mm_or_si128(alpha, alphaLanes), keep = _mm_xor_si128(alpha, lowByte);
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, times), 8), _mm_srli_epi16(_mm_mullo_epi16(d, keep), 8));
    };
    for (; x + 4 <= width; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + x));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x));
        const __m128i a = _mm_srli_epi32(s, 24);
        // Each pixel's alpha in all four of its 16-bit lanes.
        const __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        const __m128i blended = _mm_packus_epi16(
            half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(a2, a2)),
            half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(a2, a2)));
        const __m128i clear = _mm_cmpeq_epi32(a, zero), opaque = _mm_cmpeq_epi32(a, _mm_set1_epi32(255));
        const __m128i out = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, opaque), blended),
                                         _mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(opaque, s)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + x), out);
    }
#endif
    for (; x < width; ++x) pixels[x] = blendPlainPixel(texels[x], pixels[x]);
}

}  // namespace

// SDL sends a blended copy that is scaled or modulated pixel by pixel through its generic blitter,
// several times a plain copy's cost, and blends a plain one a pixel at a time. This is the same copy:
// the target cut to whole pixels as SDL cuts it, the texel nearest each pixel's centre in its 16.16
// steps, the same arithmetic. False where SDL does otherwise (a clip, a target reaching past the
// viewport, linear sampling): SDL then copies.
bool SoftwareDrawer::blendCopy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target, SDL_Color c) {
    if (scaleMode_ != SDL_ScaleModeNearest || SDL_RenderIsClipEnabled(renderer_) || !(target.x >= 0 && target.y >= 0))
        return false;
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    const int w = int(target.w), h = int(target.h), left = int(target.x), top = int(target.y);
    const bool modulated = !white(c);
    if (w <= 0 || h <= 0 || left + w > viewport.w || top + h > viewport.h) return false;
    const bool plain = w == source.w && h == source.h && !modulated;
    SDL_Surface* surface = surface_ ? surface_ : SDL_GetWindowSurface(SDL_RenderGetWindow(renderer_));
    void* texels = nullptr;
    int pitch = 0;
    // A window's pixels may have no alpha (a 24-bit display); SDL blends plain copies onto them the same.
    const Uint32 format = surface ? surface->format->format : 0;
    const bool fits = format == SDL_PIXELFORMAT_ARGB8888 || (plain && format == SDL_PIXELFORMAT_RGB888);
    if (!fits || SDL_LockTexture(texture, &source, &texels, &pitch) != 0) return false;
    // What SDL still holds of earlier calls lands first.
    SDL_RenderFlush(renderer_);
    const Uint32 stepX = (Uint32(source.w) << 16) / Uint32(w), stepY = (Uint32(source.h) << 16) / Uint32(h);
    columns_.resize(plain ? 0 : size_t(w));
    for (Uint32 x = 0, at = stepX / 2; x < Uint32(columns_.size()); ++x, at += stepX) columns_[x] = int(at >> 16);
    auto* row0 = static_cast<Uint8*>(surface->pixels) + size_t(viewport.y + top) * size_t(surface->pitch) +
                 size_t(viewport.x + left) * 4;
    for (Uint32 y = 0, at = stepY / 2; y < Uint32(h); ++y, at += stepY) {
        const auto* texelRow = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(texels) + size_t(at >> 16) * size_t(pitch));
        auto* pixelRow = reinterpret_cast<Uint32*>(row0 + size_t(y) * size_t(surface->pitch));
        if (plain)
            blendPlainRow(texelRow, w, pixelRow);
        else if (modulated)
            blendRow<true>(texelRow, columns_, c, pixelRow);
        else
            blendRow<false>(texelRow, columns_, c, pixelRow);
    }
    SDL_UnlockTexture(texture);
    return true;
}

// SOURCE less HOLE, in up to four bands (above, below, left and right of it), each copied where it
// lies in TARGET.
void SoftwareDrawer::copyAround(SDL_Texture* texture, const SDL_Rect& hole, const SDL_Rect& source,
                                const SDL_FRect& target, int flip) {
    SDL_Rect inside;
    if (!SDL_IntersectRect(&hole, &source, &inside)) {
        SDL_RenderCopyExF(renderer_, texture, &source, &target, 0, nullptr, SDL_RendererFlip(flip));
        return;
    }
    const int sx0 = source.x, sx1 = source.x + source.w, sy0 = source.y, sy1 = source.y + source.h;
    const int hx0 = inside.x, hx1 = inside.x + inside.w, hy0 = inside.y, hy1 = inside.y + inside.h;
    const SDL_Rect bands[4] = {{sx0, sy0, source.w, hy0 - sy0}, {sx0, hy1, source.w, sy1 - hy1},
                               {sx0, hy0, hx0 - sx0, inside.h}, {hx1, hy0, sx1 - hx1, inside.h}};
    for (const SDL_Rect& band : bands) {
        if (band.w <= 0 || band.h <= 0) continue;
        float x = (flip & SDL_FLIP_HORIZONTAL) ? float(sx1 - (band.x + band.w)) : float(band.x - sx0);
        float y = (flip & SDL_FLIP_VERTICAL) ? float(sy1 - (band.y + band.h)) : float(band.y - sy0);
        SDL_FRect to{target.x + x, target.y + y, float(band.w), float(band.h)};
        SDL_RenderCopyExF(renderer_, texture, &band, &to, 0, nullptr, SDL_RendererFlip(flip));
    }
}

void SoftwareDrawer::drawTurned(SdlTexture* texture, const Turned& turned, uint64_t frame) {
    SDL_Rect source = sourceRect(turned.uv0, turned.uv1, textureW_, textureH_);
    SDL_FRect target = turned.target;
    snapToPicture(&target, source);
    bool modulated = false;
    SDL_Texture* paint = paintFor(*texture, turned.color, frame, &modulated);
    SDL_SetTextureScaleMode(paint, scaleMode_);
    SDL_RenderCopyExF(renderer_, paint, &source, &target, turned.degrees, nullptr, turned.flip);
    if (modulated) unmodulate(paint);
}

void SoftwareDrawer::appendTriangle(const SDL_Vertex* three) {
    if (!finite(three[0]) || !finite(three[1]) || !finite(three[2])) return;
    if (inside(three, width_, height_)) {
        appendPieces(three[0], three[1], three[2]);
        return;
    }
    polygon_.assign(three, three + 3);
    clipToTarget();
    for (size_t k = 1; k + 1 < polygon_.size(); ++k) appendPieces(polygon_[0], polygon_[k], polygon_[k + 1]);
}

// Sutherland-Hodgman against the four sides of the target.
void SoftwareDrawer::clipToTarget() {
    const float width = width_, height = height_;
    clipSide([](const SDL_Vertex& v) { return v.position.x; });
    clipSide([width](const SDL_Vertex& v) { return width - v.position.x; });
    clipSide([](const SDL_Vertex& v) { return v.position.y; });
    clipSide([height](const SDL_Vertex& v) { return height - v.position.y; });
}

template <class Distance>
void SoftwareDrawer::clipSide(Distance distance) {
    side_.clear();
    const size_t n = polygon_.size();
    for (size_t i = 0; i < n; ++i) {
        const SDL_Vertex& a = polygon_[i];
        const SDL_Vertex& b = polygon_[(i + 1) % n];
        float da = distance(a), db = distance(b);
        if (da >= 0) side_.push_back(a);
        if ((da >= 0) != (db >= 0)) side_.push_back(lerp(a, b, da / (da - db)));
    }
    polygon_.swap(side_);
}

// The blitter's largest product for the triangle, as a multiple of what it can hold.
double SoftwareDrawer::load(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) const {
    double largest = 0;
    if (textureW_ > 0)
        for (const SDL_Vertex* v : {&a, &b, &c})
            largest = std::max({largest, std::fabs(double(v->tex_coord.x)) * textureW_,
                                std::fabs(double(v->tex_coord.y)) * textureH_});
    if (!sameColor(a.color, b.color) || !sameColor(a.color, c.color)) largest = std::max(largest, 255.0);
    return double(area(a, b, c)) * (largest + 1) / kMaxAreaTimesCoordinate;
}

// Pieces keep the largest texture coordinate and halve the area, so a load below the bound needs
// fewer pieces than it; a load that is not a number (clipping past a float's range) is left out too.
void SoftwareDrawer::appendPieces(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    if (!(load(a, b, c) < kMaxPieces / 2)) return;
    appendSplit(a, b, c);
}

// Halves the triangle across its longest edge until the blitter's products fit.
void SoftwareDrawer::appendSplit(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    if (load(a, b, c) < 1) {
        triangles_.insert(triangles_.end(), {a, b, c});
        return;
    }
    auto length = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        return std::hypot(q.position.x - p.position.x, q.position.y - p.position.y);
    };
    float ab = length(a, b), bc = length(b, c), ca = length(c, a);
    if (ab >= bc && ab >= ca) {
        SDL_Vertex m = lerp(a, b, 0.5f);
        appendSplit(a, m, c);
        appendSplit(m, b, c);
    } else if (bc >= ca) {
        SDL_Vertex m = lerp(b, c, 0.5f);
        appendSplit(a, b, m);
        appendSplit(a, m, c);
    } else {
        SDL_Vertex m = lerp(c, a, 0.5f);
        appendSplit(a, b, m);
        appendSplit(m, b, c);
    }
}

void SoftwareDrawer::flushTriangles(SDL_Texture* texture) {
    if (triangles_.empty()) return;
    SDL_RenderGeometry(renderer_, texture, triangles_.data(), int(triangles_.size()), nullptr, 0);
    triangles_.clear();
}

}  // namespace eng
