/*
 * Keeps a frame as one list of calls over one shared vertex array, compares two such frames, and
 * replays one through the renderer's virtual methods. Texture serials tie these together: each
 * call stores its texture's serial, and comparison goes by that.
 */
#include "engine/render/Renderer.h"

#include <atomic>

namespace eng {

namespace {
std::atomic<uint64_t> g_serials{0};

bool sameVertex(const Vertex& a, const Vertex& b) {
    return a.pos.x == b.pos.x && a.pos.y == b.pos.y && a.u == b.u && a.v == b.v && a.color.r == b.color.r &&
           a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a;
}
}  // namespace

// Counting up before use makes the first serial 1, which leaves 0 free for flat colour; the atomic
// keeps serials distinct across threads.
Texture::Texture(int w, int h) : width_(w), height_(h), serial_(++g_serials) {}

// A renderer that has every picture's pixels from the start has nothing left to decode.
Result<void> Renderer::decodeNow(const Texture&) { return Result<void>::success(); }

void Frame::clearAll(Color background) {
    clear = background;
    calls.clear();
    vertices.clear();
}

void Frame::add(const Texture* texture, const Vertex* v, int count) {
    // Must come before the insert, while the vertex count is still this call's start: after a call
    // of 6, the next has first 6. An index also survives the array's reallocation.
    calls.push_back({texture, texture ? texture->serial() : 0, int(vertices.size()), count});
    vertices.insert(vertices.end(), v, v + count);
}

bool Frame::operator==(const Frame& other) const {
    auto sameColor = [](Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    if (!sameColor(clear, other.clear) || calls.size() != other.calls.size() ||
        vertices.size() != other.vertices.size())
        return false;
    // Pointers are not compared, since a new texture may reuse a freed one's address.
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].serial != other.calls[i].serial || calls[i].count != other.calls[i].count) return false;
    for (size_t i = 0; i < vertices.size(); ++i)
        if (!sameVertex(vertices[i], other.vertices[i])) return false;
    return true;
}

void Renderer::drawFrame(const Frame& frame) {
    beginFrame(frame.clear);
    for (const Frame::Call& call : frame.calls)
        drawTriangles(call.texture, frame.vertices.data() + call.first, call.count);
    endFrame();
}

Renderer::SaveJob Renderer::savePngLater(const std::string& path, Durability) {
    // The save runs here, while the job is being built; calling the job only hands back the stored
    // result.
    return [saved = savePng(path)] { return saved; };
}

}  // namespace eng
