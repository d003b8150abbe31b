#include "engine/render/sdl/Raster.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace eng {

namespace {

bool white(const Color& c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }

bool sameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

uint32_t packed(const Color& c) { return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

// SDL's blend of straight alpha: the colour premultiplied, then over the pixel, each channel divided by
// 255 exactly; clear texels leave the pixel as it is and opaque ones replace it, as that arithmetic gives.
inline uint32_t blendOver(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const uint32_t keep = 255 - a;
    auto channel = [&](int shift) {
        const uint32_t premultiplied = ((s >> shift) & 0xFF) * a / 255;
        return (premultiplied + keep * ((d >> shift) & 0xFF) / 255) << shift;
    };
    return (a + keep * (d >> 24) / 255) << 24 | channel(16) | channel(8) | channel(0);
}

// The colour multiplied in, each channel divided by 255, as SDL's modulating blitter does.
inline uint32_t modulate(uint32_t s, const Color& c) {
    return ((s >> 24) * c.a / 255) << 24 | ((s >> 16 & 0xFF) * c.r / 255) << 16 | ((s >> 8 & 0xFF) * c.g / 255) << 8 |
           (s & 0xFF) * c.b / 255;
}

// One row of SDL's blended copy, scaled or coloured.
template <bool Modulated>
void blendRow(const uint32_t* texels, const int* columns, int count, const Color& c, uint32_t* pixels) {
    for (int x = 0; x < count; ++x) {
        uint32_t s = texels[columns[x]];
        if (Modulated) s = modulate(s, c);
        pixels[x] = blendOver(s, pixels[x]);
    }
}

// SDL's blend of a picture copied at its own size, unmodulated, onto 32-bit pixels on x86 (its
// MMX-era loop): each channel is texel x alpha / 256 plus pixel x (255 - alpha) / 256, the alpha channel
// 255 x alpha / 256 plus the same; clear texels leave the pixel, opaque ones replace it.
inline uint32_t blendPlainPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const uint32_t keep = 255 - a;
    auto channel = [&](int shift, uint32_t times) {
        return ((((s >> shift) & 0xFF) * times >> 8) + (((d >> shift) & 0xFF) * keep >> 8)) << shift;
    };
    return channel(24, 255) | channel(16, a) | channel(8, a) | channel(0, a);
}

// The same, four pixels at a time: SDL's loop takes them one by one, and is most of a sprite frame.
void blendPlainRow(const uint32_t* texels, int width, uint32_t* pixels) {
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

// The texel of each of a copy's COUNT pixels from FIRST on, along one axis of SIZE pixels showing
// TEXELS texels from FROM: the one nearest the pixel's centre in 16.16 steps, mirrored if FLIP.
void nearestTexels(int first, int count, int size, int from, int texels, bool flip, int* out) {
    const uint64_t step = (uint64_t(texels) << 16) / uint64_t(size);
    for (int i = 0; i < count; ++i) {
        const int t = int((step / 2 + uint64_t(first + i) * step) >> 16);
        out[i] = from + (flip ? texels - 1 - t : t);
    }
}

// For linear sampling: the texel left of (or above) each pixel's centre in 16.16, with the weight of
// the next one in the low 8 bits: WHOLE[i] * 256 + weight.
void linearTexels(int first, int count, int size, int from, int texels, bool flip, int* out) {
    for (int i = 0; i < count; ++i) {
        const int64_t centre = (int64_t(2 * (first + i) + 1) * texels << 15) / size - 32768;
        int64_t at = std::clamp<int64_t>(centre, 0, int64_t(texels - 1) << 16);
        if (flip) at = (int64_t(texels - 1) << 16) - at;
        out[i] = (from + int(at >> 16)) * 256 + int((at >> 8) & 0xFF);
    }
}

inline uint32_t mix(uint32_t p, uint32_t q, uint32_t weight) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t a = (p >> shift) & 0xFF, b = (q >> shift) & 0xFF;
        out |= ((a * (256 - weight) + b * weight) >> 8) << shift;
    }
    return out;
}

// One row of a linear copy: rows ROW and NEXT weighed by ROWWEIGHT, then each pixel's two columns.
void linearRow(const uint32_t* row, const uint32_t* next, uint32_t rowWeight, const int* columns, int count, int last,
               const Color& c, bool blend, uint32_t* pixels) {
    const bool coloured = !white(c);
    for (int x = 0; x < count; ++x) {
        const int column = columns[x] >> 8, right = std::min(column + 1, last);
        const uint32_t weight = uint32_t(columns[x] & 0xFF);
        uint32_t s = mix(mix(row[column], row[right], weight), mix(next[column], next[right], weight), rowWeight);
        if (coloured) s = modulate(s, c);
        pixels[x] = blend ? blendOver(s, pixels[x]) : s;
    }
}

std::vector<int>& columnScratch() {
    thread_local std::vector<int> columns;
    return columns;
}

}  // namespace

// SDL's blended fill, the colour premultiplied and each channel divided by 255; opaque or unblended
// fills set the pixels.
void fillRect(const PixelTarget& target, const PixelRect& rect, Color c, bool blend) {
    const PixelRect r = rect.meet(target.clip);
    if (r.empty() || (blend && c.a == 0)) return;
    const uint32_t value = packed(c);
    if (!blend || c.a == 255) {
        for (int y = r.y0; y < r.y1; ++y) std::fill(target.row(y) + r.x0, target.row(y) + r.x1, value);
        return;
    }
    for (int y = r.y0; y < r.y1; ++y) {
        uint32_t* row = target.row(y);
        for (int x = r.x0; x < r.x1; ++x) row[x] = blendOver(value, row[x]);
    }
}

void copyTexels(const PixelTarget& target, const Texels& texels, const Copy& copy) {
    const PixelRect r = copy.to.meet(target.clip);
    const int w = copy.to.x1 - copy.to.x0, h = copy.to.y1 - copy.to.y0;
    const int sw = copy.source.x1 - copy.source.x0, sh = copy.source.y1 - copy.source.y0;
    if (r.empty() || sw <= 0 || sh <= 0) return;
    const int count = r.x1 - r.x0;
    const bool ownSize = w == sw && h == sh, coloured = !white(copy.color);
    std::vector<int>& columns = columnScratch();
    columns.resize(size_t(count));
    if (copy.linear && !ownSize) {
        std::vector<int> rows(size_t(r.y1 - r.y0));
        linearTexels(r.x0 - copy.to.x0, count, w, copy.source.x0, sw, copy.flipX, columns.data());
        linearTexels(r.y0 - copy.to.y0, r.y1 - r.y0, h, copy.source.y0, sh, copy.flipY, rows.data());
        const int lastRow = copy.source.y1 - 1, lastColumn = copy.source.x1 - 1;
        for (int y = r.y0; y < r.y1; ++y) {
            const int at = rows[size_t(y - r.y0)], row = at >> 8;
            linearRow(texels.row(row), texels.row(std::min(row + 1, lastRow)), uint32_t(at & 0xFF), columns.data(), count,
                      lastColumn, copy.color, copy.blend, target.row(y) + r.x0);
        }
        return;
    }
    nearestTexels(r.x0 - copy.to.x0, count, w, copy.source.x0, sw, copy.flipX, columns.data());
    // The columns run in order, so a row of an own-size copy is one run of texels.
    const bool straight = ownSize && !copy.flipX;
    for (int y = r.y0; y < r.y1; ++y) {
        int row = 0;
        nearestTexels(y - copy.to.y0, 1, h, copy.source.y0, sh, copy.flipY, &row);
        const uint32_t* texelRow = texels.row(row);
        uint32_t* pixels = target.row(y) + r.x0;
        if (!copy.blend && !coloured) {
            if (straight)
                std::memcpy(pixels, texelRow + columns[0], size_t(count) * 4);
            else
                for (int x = 0; x < count; ++x) pixels[x] = texelRow[columns[size_t(x)]];
        } else if (straight && !coloured) {
            blendPlainRow(texelRow + columns[0], count, pixels);
        } else if (copy.blendsAsOwnSize && !coloured) {
            for (int x = 0; x < count; ++x) pixels[x] = blendPlainPixel(texelRow[columns[size_t(x)]], pixels[x]);
        } else if (coloured) {
            blendRow<true>(texelRow, columns.data(), count, copy.color, pixels);
        } else {
            blendRow<false>(texelRow, columns.data(), count, copy.color, pixels);
        }
    }
}

namespace {

// Positions in 1/256 pixels: a triangle within this many pixels of the target's origin keeps its edge
// arithmetic exact in 64 bits.
constexpr int kSubPixelBits = 8;
constexpr double kGuard = 16384;

bool finite(const Corner& c) {
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.u) && std::isfinite(c.v);
}

bool withinGuard(const Corner& c) { return std::fabs(c.x) < kGuard && std::fabs(c.y) < kGuard; }

// A corner in doubles, for clipping coordinates a float cannot subtract.
struct Point {
    double x, y, u, v, r, g, b, a;
};

Point pointOf(const Corner& c) { return {c.x, c.y, c.u, c.v, double(c.color.r), double(c.color.g), double(c.color.b), double(c.color.a)}; }

Corner cornerOf(const Point& p) {
    auto channel = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 255.0))); };
    return {float(p.x), float(p.y), float(p.u), float(p.v), {channel(p.r), channel(p.g), channel(p.b), channel(p.a)}};
}

// The point where the segment crosses a side, found the same way whichever end it starts from, so that
// two triangles clipped along their shared edge keep sharing it.
Point crossing(const Point& p, double dp, const Point& q, double dq) {
    const bool swap = std::make_pair(p.x, p.y) > std::make_pair(q.x, q.y);
    const Point& a = swap ? q : p;
    const Point& b = swap ? p : q;
    const double da = swap ? dq : dp, db = swap ? dp : dq;
    const double t = da / (da - db);
    auto at = [t](double from, double to) { return from + (to - from) * t; };
    return {at(a.x, b.x), at(a.y, b.y), at(a.u, b.u), at(a.v, b.v), at(a.r, b.r), at(a.g, b.g), at(a.b, b.b), at(a.a, b.a)};
}

// Sutherland-Hodgman against one side: DISTANCE is positive inside.
template <class Distance>
void clipSide(std::vector<Point>& polygon, std::vector<Point>& out, Distance distance) {
    out.clear();
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        const double da = distance(a), db = distance(b);
        if (da >= 0) out.push_back(a);
        if ((da >= 0) != (db >= 0)) out.push_back(crossing(a, da, b, db));
    }
    polygon.swap(out);
}

int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

constexpr double kStep = double(1 << 24), kSteppedReach = 1 << 14;

// COUNT pixels of a span in one colour C, the texel coordinates U and V (8.24) stepping by DU and DV.
template <bool Modulated, bool Blended>
void steppedSpan(const Texels& t, int64_t u, int64_t v, int64_t du, int64_t dv, const Color& c, uint32_t* pixels,
                 int count) {
    const int64_t lastU = int64_t(t.width - 1), lastV = int64_t(t.height - 1);
    for (int x = 0; x < count; ++x, u += du, v += dv) {
        uint32_t s = t.row(int(std::clamp<int64_t>(v >> 24, 0, lastV)))[std::clamp<int64_t>(u >> 24, 0, lastU)];
        if (Modulated) s = modulate(s, c);
        pixels[x] = Blended ? blendOver(s, pixels[x]) : s;
    }
}

// A value across the triangle: at pixel (x, y)'s centre it is ROW + DX * x, ROW = AT0 + DY * y.
struct Plane {
    double at0 = 0, dx = 0, dy = 0;
    double row(int y) const { return at0 + dy * double(y); }
};

class TrianglePainter {
public:
    TrianglePainter(const PixelTarget& target, const Texels* texels, bool blend)
        : target_(target), texels_(texels), blend_(blend) {}

    void paint(const Corner (&in)[3]);

private:
    Plane planeOf(double a0, double a1, double a2) const;
    template <bool Textured, bool Shaded>
    void spans(const Corner (&c)[3]);

    const PixelTarget& target_;
    const Texels* texels_;
    bool blend_;
    int64_t X[3] = {}, Y[3] = {};
    int64_t area_ = 0;
};

// Through the three snapped corners, per pixel, with pixel centres at half pixels.
Plane TrianglePainter::planeOf(double a0, double a1, double a2) const {
    const double scale = double(1 << kSubPixelBits);
    const double x1 = double(X[1] - X[0]) / scale, y1 = double(Y[1] - Y[0]) / scale;
    const double x2 = double(X[2] - X[0]) / scale, y2 = double(Y[2] - Y[0]) / scale;
    const double det = x1 * y2 - x2 * y1;
    Plane p;
    p.dx = ((a1 - a0) * y2 - (a2 - a0) * y1) / det;
    p.dy = ((a2 - a0) * x1 - (a1 - a0) * x2) / det;
    const double ox = double(X[0]) / scale - 0.5, oy = double(Y[0]) / scale - 0.5;
    p.at0 = a0 - p.dx * ox - p.dy * oy;
    return p;
}

void TrianglePainter::paint(const Corner (&in)[3]) {
    Corner c[3] = {in[0], in[1], in[2]};
    for (int i = 0; i < 3; ++i) {
        X[i] = std::llround(double(c[i].x) * (1 << kSubPixelBits));
        Y[i] = std::llround(double(c[i].y) * (1 << kSubPixelBits));
    }
    area_ = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area_ == 0) return;
    if (area_ < 0) {
        std::swap(c[1], c[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        area_ = -area_;
    }
    const bool shaded = !sameColor(c[0].color, c[1].color) || !sameColor(c[0].color, c[2].color);
    if (texels_)
        shaded ? spans<true, true>(c) : spans<true, false>(c);
    else
        shaded ? spans<false, true>(c) : spans<false, false>(c);
}

template <bool Textured, bool Shaded>
void TrianglePainter::spans(const Corner (&c)[3]) {
    constexpr int64_t one = int64_t(1) << kSubPixelBits, half = one / 2;
    // Edge i runs from corner i to the next; inside, every edge's function is positive. A pixel centre
    // on an edge belongs to the triangle only if the edge is a left one (running up) or a top one
    // (level, running right).
    int64_t A[3], B[3], C[3];
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const int64_t dx = X[j] - X[i], dy = Y[j] - Y[i];
        const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        A[i] = -dy * one;
        B[i] = dx * one;
        C[i] = dx * (half - Y[i]) - dy * (half - X[i]) + (topLeft ? 1 : 0);
    }
    const int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
    const int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    const int y0 = int(std::max<int64_t>(target_.clip.y0, floorDiv(minY, one)));
    const int y1 = int(std::min<int64_t>(target_.clip.y1, floorDiv(maxY, one) + 1));
    const int xFrom = int(std::max<int64_t>(target_.clip.x0, floorDiv(minX, one)));
    const int xTo = int(std::min<int64_t>(target_.clip.x1, floorDiv(maxX, one) + 1));
    if (y0 >= y1 || xFrom >= xTo) return;

    Plane u, v, r, g, b, a;
    int lastU = 0, lastV = 0;
    if (Textured) {
        lastU = texels_->width - 1, lastV = texels_->height - 1;
        u = planeOf(double(c[0].u) * texels_->width, double(c[1].u) * texels_->width, double(c[2].u) * texels_->width);
        v = planeOf(double(c[0].v) * texels_->height, double(c[1].v) * texels_->height, double(c[2].v) * texels_->height);
    }
    if (Shaded) {
        r = planeOf(c[0].color.r, c[1].color.r, c[2].color.r);
        g = planeOf(c[0].color.g, c[1].color.g, c[2].color.g);
        b = planeOf(c[0].color.b, c[1].color.b, c[2].color.b);
        a = planeOf(c[0].color.a, c[1].color.a, c[2].color.a);
    }
    const Color flat = c[0].color;
    const bool replaces = !blend_ && white(flat) && !Shaded;
    auto texel = [](double at, int last) { return int(std::clamp(std::floor(at), 0.0, double(last))); };
    auto channel = [](double at) { return uint8_t(std::clamp(std::lround(at), 0l, 255l)); };

    // Texel coordinates stepped in 8.24 fixed point along a span, from the span's own first pixel
    // whatever the clip, where they stay in range: coordinates within a few pictures of it.
    const bool stepped = Textured && !Shaded && std::max({std::fabs(u.at0), std::fabs(v.at0)}) < kSteppedReach &&
                         std::max({std::fabs(u.dx), std::fabs(u.dy), std::fabs(v.dx), std::fabs(v.dy)}) < kSteppedReach;
    const int64_t du = stepped ? std::llround(u.dx * kStep) : 0, dv = stepped ? std::llround(v.dx * kStep) : 0;
    const int64_t spanFrom = floorDiv(minX, one), spanTo = floorDiv(maxX, one);
    for (int y = y0; y < y1; ++y) {
        // Where every edge's function A x + K is positive: x >= (1 - K) / A for A > 0, x <= (K - 1) / -A
        // for A < 0.
        int64_t start = spanFrom, to = spanTo;
        for (int i = 0; i < 3; ++i) {
            const int64_t k = B[i] * y + C[i];
            if (A[i] > 0)
                start = std::max(start, -floorDiv(k - 1, A[i]));
            else if (A[i] < 0)
                to = std::min(to, floorDiv(k - 1, -A[i]));
            else if (k < 1)
                to = start - 1;
        }
        const int64_t from = std::max<int64_t>(start, xFrom);
        to = std::min<int64_t>(to, xTo - 1);
        if (from > to) continue;
        uint32_t* row = target_.row(y);
        const double uRow = u.row(y), vRow = v.row(y);
        if (stepped) {
            const int64_t skip = from - start;
            const int64_t u0 = std::llround((uRow + u.dx * double(start)) * kStep) + skip * du;
            const int64_t v0 = std::llround((vRow + v.dx * double(start)) * kStep) + skip * dv;
            const int count = int(to - from + 1);
            if (replaces)
                steppedSpan<false, false>(*texels_, u0, v0, du, dv, flat, row + from, count);
            else if (white(flat))
                steppedSpan<false, true>(*texels_, u0, v0, du, dv, flat, row + from, count);
            else
                steppedSpan<true, true>(*texels_, u0, v0, du, dv, flat, row + from, count);
            continue;
        }
        const double rRow = r.row(y), gRow = g.row(y), bRow = b.row(y), aRow = a.row(y);
        for (int64_t x = from; x <= to; ++x) {
            Color colour = flat;
            if (Shaded) {
                const double dx = double(x);
                colour = {channel(rRow + r.dx * dx), channel(gRow + g.dx * dx), channel(bRow + b.dx * dx),
                          channel(aRow + a.dx * dx)};
            }
            uint32_t s;
            if (Textured) {
                const double dx = double(x);
                s = texels_->row(texel(vRow + v.dx * dx, lastV))[texel(uRow + u.dx * dx, lastU)];
                if (replaces) {
                    row[x] = s;
                    continue;
                }
                if (!white(colour)) s = modulate(s, colour);
            } else {
                s = packed(colour);
            }
            row[x] = blendOver(s, row[x]);
        }
    }
}

}  // namespace

void fillTriangle(const PixelTarget& target, const Texels* texels, const Corner (&corners)[3], bool blend) {
    for (const Corner& c : corners)
        if (!finite(c)) return;
    if (texels && (texels->width <= 0 || texels->height <= 0)) return;
    TrianglePainter painter(target, texels, blend);
    if (withinGuard(corners[0]) && withinGuard(corners[1]) && withinGuard(corners[2])) {
        painter.paint(corners);
        return;
    }
    // Cut to the whole target, not its clip, so that every piece of a frame cuts it alike.
    std::vector<Point> polygon = {pointOf(corners[0]), pointOf(corners[1]), pointOf(corners[2])}, side;
    const double w = target.width, h = target.height;
    clipSide(polygon, side, [](const Point& p) { return p.x + 1; });
    clipSide(polygon, side, [w](const Point& p) { return w + 1 - p.x; });
    clipSide(polygon, side, [](const Point& p) { return p.y + 1; });
    clipSide(polygon, side, [h](const Point& p) { return h + 1 - p.y; });
    for (size_t k = 1; k + 1 < polygon.size(); ++k) {
        const Corner piece[3] = {cornerOf(polygon[0]), cornerOf(polygon[k]), cornerOf(polygon[k + 1])};
        if (finite(piece[0]) && finite(piece[1]) && finite(piece[2])) painter.paint(piece);
    }
}

}  // namespace eng
