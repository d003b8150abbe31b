#include "engine/render/sdl/SoftwareDrawer.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace eng {

namespace {

// The blitter works in half pixels, so its doubled area is 8 x the area in pixels; products of that
// with a texel coordinate or a colour step stay below 2^31 with a margin of two.
constexpr double kMaxAreaTimesCoordinate = double(1u << 31) / 8 / 2;

bool sameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool samePoint(const SDL_FPoint& a, const SDL_FPoint& b) { return a.x == b.x && a.y == b.y; }

bool inRange(const SDL_FPoint& uv) { return uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1; }

// Two triangles tiling an axis-aligned rectangle, of one colour, whose texture coordinates follow the
// axes (u changes only along x, v only along y, either way round) and stay inside the texture.
template <class Rect>
std::optional<Rect> plainRect(const SDL_Vertex* six) {
    SDL_Vertex corners[4];
    int count = 0;
    int index[6];
    for (int k = 0; k < 6; ++k) {
        const SDL_Vertex& v = six[k];
        if (!sameColor(v.color, six[0].color) || !inRange(v.tex_coord)) return std::nullopt;
        int found = 0;
        while (found < count && !samePoint(corners[found].position, v.position)) ++found;
        if (found == count) {
            if (count == 4) return std::nullopt;
            corners[count++] = v;
        } else if (!samePoint(corners[found].tex_coord, v.tex_coord)) {
            return std::nullopt;
        }
        index[k] = found;
    }
    if (count != 4) return std::nullopt;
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

float area(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return std::fabs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                     (b.position.y - a.position.y) * (c.position.x - a.position.x)) /
           2;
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

void SoftwareDrawer::draw(SDL_Texture* texture, const SDL_Vertex* v, size_t count, int width, int height) {
    width_ = float(width);
    height_ = float(height);
    textureW_ = textureH_ = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &textureW_, &textureH_);
    triangles_.clear();
    for (size_t i = 0; i + 3 <= count;) {
        if (i + 6 <= count) {
            if (auto rect = plainRect<Rect>(v + i)) {
                // Keeps the drawing order: triangles gathered so far go first.
                flushTriangles(texture);
                drawRect(texture, *rect);
                i += 6;
                continue;
            }
        }
        appendTriangle(v + i);
        i += 3;
    }
    flushTriangles(texture);
}

void SoftwareDrawer::drawRect(SDL_Texture* texture, const Rect& rect) {
    const SDL_Color& c = rect.color;
    if (!texture) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &rect.target);
        return;
    }
    // Whole texels: the copy takes an integer source rectangle, at least one texel wide and high.
    auto span = [](float a, float b, int size, int* from, int* length) {
        *from = std::min(int(std::lround(std::min(a, b) * float(size))), size - 1);
        *length = std::max(int(std::lround(std::max(a, b) * float(size))) - *from, 1);
    };
    SDL_Rect source;
    span(rect.uv0.x, rect.uv1.x, textureW_, &source.x, &source.w);
    span(rect.uv0.y, rect.uv1.y, textureH_, &source.y, &source.h);
    int flip = (rect.uv0.x > rect.uv1.x ? SDL_FLIP_HORIZONTAL : 0) | (rect.uv0.y > rect.uv1.y ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_RenderCopyExF(renderer_, texture, &source, &rect.target, 0, nullptr, SDL_RendererFlip(flip));
    // Triangles take their colour from the vertices alone.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

void SoftwareDrawer::appendTriangle(const SDL_Vertex* three) {
    if (inside(three, width_, height_)) {
        appendSplit(three[0], three[1], three[2]);
        return;
    }
    polygon_.assign(three, three + 3);
    clipToTarget();
    for (size_t k = 1; k + 1 < polygon_.size(); ++k) appendSplit(polygon_[0], polygon_[k], polygon_[k + 1]);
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

bool SoftwareDrawer::fits(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) const {
    double largest = 0;
    if (textureW_ > 0)
        for (const SDL_Vertex* v : {&a, &b, &c})
            largest = std::max({largest, std::fabs(double(v->tex_coord.x)) * textureW_,
                                std::fabs(double(v->tex_coord.y)) * textureH_});
    if (!sameColor(a.color, b.color) || !sameColor(a.color, c.color)) largest = std::max(largest, 255.0);
    return double(area(a, b, c)) * (largest + 1) < kMaxAreaTimesCoordinate;
}

// Halves the triangle across its longest edge until the blitter's products fit.
void SoftwareDrawer::appendSplit(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    if (fits(a, b, c)) {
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
