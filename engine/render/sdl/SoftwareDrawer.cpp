#include "engine/render/sdl/SoftwareDrawer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/sdl/SdlTexture.h"

namespace eng {

namespace {

// A copy's target more than this many times the view's larger side across is drawn as triangles, so
// that its 16.16 steps and whole-pixel sizes stay in range.
constexpr float kMaxCopyReach = 2;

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

// A copy's target, of at most REACH x the view's larger side across, and within that of the view.
bool withinReach(const SDL_FRect& target, float width, float height) {
    const float reach = kMaxCopyReach * std::max(width, height);
    return target.w <= reach && target.h <= reach && target.x >= -reach && target.y >= -reach &&
           target.x <= width + reach && target.y <= height + reach;
}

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

Color colorOf(const SDL_Color& c) { return {c.r, c.g, c.b, c.a}; }

// What to copy for colour C: the picture itself, or its faded copy; *MULTIPLY gets the colour still to
// be multiplied in per pixel (white for none).
Texels paintFor(SdlTexture& texture, const SDL_Color& c, uint64_t frame, Color* multiply) {
    *multiply = Color{};
    if (white(c)) return texture.texels();
    const Texels faded = texture.fadedFor(c, frame);
    if (faded.pixels) return faded;
    *multiply = colorOf(c);
    return texture.texels();
}

bool wholePixel(float f) { return f == std::floor(f) && f >= 0; }

// A width of 95.99998 pixels, left by the corners' float arithmetic, would be cut to 95 and the picture
// squeezed by a scaled copy: a size that close to the picture's is the picture's.
void snapToPicture(SDL_FRect* target, const SDL_Rect& source) {
    constexpr float kSnap = 1e-3f;
    if (std::fabs(target->w - float(source.w)) < kSnap) target->w = float(source.w);
    if (std::fabs(target->h - float(source.h)) < kSnap) target->h = float(source.h);
}

// Whole pixels as SDL's software renderer cuts a float rectangle: each number truncated, at least one
// pixel across for fills.
PixelRect wholePixels(const SDL_FRect& r, const PixelRect& view, int least) {
    const int x = view.x0 + int(r.x), y = view.y0 + int(r.y);
    return {x, y, x + std::max(int(r.w), least), y + std::max(int(r.h), least)};
}

}  // namespace

void SoftwareDrawer::fill(const PixelRect& rect, Color c, bool blend, const PixelRect& clip) {
    Op op{Op::Kind::fill, rect.meet(clip), {}, blend, c, {}, {}};
    if (!op.bounds.empty()) ops_.push_back(op);
}

void SoftwareDrawer::draw(SdlTexture* texture, const SDL_Vertex* v, size_t count, const PixelRect& view,
                          uint64_t frame) {
    if (texture && !texture->texels().pixels) return;
    const float width = float(view.x1 - view.x0), height = float(view.y1 - view.y0);
    for (size_t i = 0; i + 3 <= count;) {
        if (i + 6 <= count) {
            auto rect = plainRect<Rect>(v + i);
            if (rect && withinReach(rect->target, width, height)) {
                drawRect(texture, *rect, view, frame);
                i += 6;
                continue;
            }
        }
        addTriangle(texture, v + i, view, frame);
        i += 3;
    }
}

void SoftwareDrawer::drawRect(SdlTexture* texture, const Rect& rect, const PixelRect& view, uint64_t frame) {
    if (!texture) {
        fill(wholePixels(rect.target, view, 1), colorOf(rect.color), true, view);
        return;
    }
    const SDL_Rect source = sourceRect(rect.uv0, rect.uv1, texture->width(), texture->height());
    SDL_FRect target = rect.target;
    snapToPicture(&target, source);
    Copy copy;
    copy.source = {source.x, source.y, source.x + source.w, source.y + source.h};
    copy.to = wholePixels(target, view, 0);
    if (copy.to.empty()) return;
    copy.flipX = rect.uv0.x > rect.uv1.x;
    copy.flipY = rect.uv0.y > rect.uv1.y;
    const Texels paint = paintFor(*texture, rect.color, frame, &copy.color);
    const bool multiplies = !(copy.color.r == 255 && copy.color.g == 255 && copy.color.b == 255 && copy.color.a == 255);
    copy.linear = scaleMode_ != SDL_ScaleModeNearest;
    // Every pixel below is opaque (each frame starts from an opaque clear), so an opaque picture drawn
    // as it is covers them the same unblended, at a fraction of a blend's cost.
    copy.blend = !(texture->opaque() && paint.pixels == texture->texels().pixels && !multiplies);
    const SDL_Rect& hole = texture->clearInterior();
    SDL_Rect inside;
    // Left out only where the copy is texel for pixel on whole pixels, so that the pieces meet exactly.
    const bool skipsHole = hole.w > 0 && target.w == float(source.w) && target.h == float(source.h) &&
                           wholePixel(target.x) && wholePixel(target.y) && SDL_IntersectRect(&hole, &source, &inside);
    if (!skipsHole) {
        addCopy(paint, copy, view);
        return;
    }
    // The source less the hole, in up to four bands (above, below, left and right of it), each copied
    // where it lies in the target.
    const int sx0 = source.x, sx1 = source.x + source.w, sy0 = source.y, sy1 = source.y + source.h;
    const int hx0 = inside.x, hx1 = inside.x + inside.w, hy0 = inside.y, hy1 = inside.y + inside.h;
    const PixelRect bands[4] = {{sx0, sy0, sx1, hy0}, {sx0, hy1, sx1, sy1}, {sx0, hy0, hx0, hy1}, {hx1, hy0, sx1, hy1}};
    for (const PixelRect& band : bands) {
        if (band.empty()) continue;
        const int x = copy.flipX ? sx1 - band.x1 : band.x0 - sx0, y = copy.flipY ? sy1 - band.y1 : band.y0 - sy0;
        Copy piece = copy;
        piece.source = band;
        piece.to = {copy.to.x0 + x, copy.to.y0 + y, copy.to.x0 + x + (band.x1 - band.x0), copy.to.y0 + y + (band.y1 - band.y0)};
        addCopy(paint, piece, view);
    }
}

namespace {

// A scaled copy that reaches past the view but not past the output SDL cuts to the view first, both
// rectangles in doubles rounded to whole pixels and texels, then scales what is left.
void cutToViewAsSdl(Copy* copy, const PixelRect& view) {
    const PixelRect &to = copy->to, &source = copy->source;
    double dx0 = to.x0, dy0 = to.y0, dx1 = to.x1, dy1 = to.y1;
    double sx0 = source.x0, sy0 = source.y0, sx1 = source.x1, sy1 = source.y1;
    const double scaleX = (dx1 - dx0) / (sx1 - sx0), scaleY = (dy1 - dy0) / (sy1 - sy0);
    if (dx0 < view.x0) sx0 += (view.x0 - dx0) / scaleX, dx0 = view.x0;
    if (dx1 > view.x1) sx1 -= (dx1 - view.x1) / scaleX, dx1 = view.x1;
    if (dy0 < view.y0) sy0 += (view.y0 - dy0) / scaleY, dy0 = view.y0;
    if (dy1 > view.y1) sy1 -= (dy1 - view.y1) / scaleY, dy1 = view.y1;
    auto whole = [](double v) { return int(std::round(v)); };
    const int x = whole(sx0), y = whole(sy0), tx = whole(dx0), ty = whole(dy0);
    copy->source = {x, y, x + whole(sx1 - sx0), y + whole(sy1 - sy0)};
    copy->to = {tx, ty, tx + whole(dx1 - dx0), ty + whole(dy1 - dy0)};
}

}  // namespace

void SoftwareDrawer::addCopy(const Texels& texels, Copy copy, const PixelRect& view) {
    // SDL scales a copy reaching past the output into a picture of its own first, then blends that as a
    // copy at its own size.
    copy.blendsAsOwnSize = copy.to.meet(output_) != copy.to;
    const bool scaled = copy.to.x1 - copy.to.x0 != copy.source.x1 - copy.source.x0 ||
                        copy.to.y1 - copy.to.y0 != copy.source.y1 - copy.source.y0;
    if (scaled && !copy.blendsAsOwnSize && copy.to.meet(view) != copy.to && !copy.flipX && !copy.flipY) cutToViewAsSdl(&copy, view);
    Op op{Op::Kind::copy, copy.to.meet(view), texels, copy.blend, copy.color, copy, {}};
    if (!op.bounds.empty()) ops_.push_back(op);
}

void SoftwareDrawer::addTriangle(SdlTexture* texture, const SDL_Vertex* three, const PixelRect& view, uint64_t frame) {
    Op op{Op::Kind::triangle, view, {}, true, {}, {}, {}};
    // One colour throughout: a steady one drawn from the faded copy, as copies are.
    const bool oneColor = sameColor(three[0].color, three[1].color) && sameColor(three[0].color, three[2].color);
    Color multiply;
    if (texture) op.texels = oneColor ? paintFor(*texture, three[0].color, frame, &multiply) : texture->texels();
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int k = 0; k < 3; ++k) {
        const SDL_Vertex& v = three[k];
        op.corners[k] = {v.position.x + float(view.x0), v.position.y + float(view.y0), v.tex_coord.x, v.tex_coord.y,
                         texture && oneColor ? multiply : colorOf(v.color)};
        x0 = std::min(x0, op.corners[k].x), x1 = std::max(x1, op.corners[k].x);
        y0 = std::min(y0, op.corners[k].y), y1 = std::max(y1, op.corners[k].y);
    }
    if (!(x0 <= x1 && y0 <= y1)) return;  // a coordinate that is not a number
    auto pixel = [](float f, int low, int high) { return int(std::clamp(std::floor(f), float(low), float(high))); };
    op.bounds = view.meet({pixel(x0, view.x0, view.x1), pixel(y0, view.y0, view.y1), pixel(x1, view.x0, view.x1) + 1,
                           pixel(y1, view.y0, view.y1) + 1});
    if (!op.bounds.empty()) ops_.push_back(op);
}

long SoftwareDrawer::work(const PixelRect& clip) const {
    long pixels = 0;
    for (const Op& op : ops_) {
        const PixelRect r = clip.meet(op.bounds);
        if (!r.empty()) pixels += long(r.x1 - r.x0) * (r.y1 - r.y0);
    }
    return pixels;
}

void SoftwareDrawer::paint(const PixelTarget& target) const {
    PixelTarget part = target;
    for (const Op& op : ops_) {
        part.clip = target.clip.meet(op.bounds);
        if (part.clip.empty()) continue;
        switch (op.kind) {
        case Op::Kind::fill:
            fillRect(part, op.bounds, op.color, op.blend);
            break;
        case Op::Kind::copy:
            copyTexels(part, op.texels, op.copy);
            break;
        case Op::Kind::triangle:
            fillTriangle(part, op.texels.pixels ? &op.texels : nullptr, op.corners, op.blend);
            break;
        }
    }
}

}  // namespace eng
