#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>

#include "engine/base/BigBlocks.h"
#include "engine/base/Files.h"
#include "engine/base/Parallel.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/sdl/PngPacking.h"
#include "engine/render/sdl/SdlMemory.h"
#include "engine/render/sdl/SdlTexture.h"
#include "engine/render/sdl/SoftwareDrawer.h"

namespace eng {

namespace {

constexpr Uint32 kPixelFormat = SdlTexture::kFormat;

std::string sdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

// Past four threads decoding together spend more on faulting in fresh pages at once (the kernel
// serialises them) than they gain.
constexpr unsigned kDecodeThreadsThatHelp = 4;

// Pixels a band of a frame should draw at least (about a tenth of a millisecond), so that it pays for
// waking a thread.
constexpr long kBandWork = 150000;

// A window paints thirty frames a second, and past three bands a frame costs more CPU in waking
// threads and in every band walking every call than it gains: the idle title took 10% of a core
// painted in fifteen bands, 7.7% in three and 6.5% in one, its frames still well inside the time LÖVE
// takes. Headless frames are wanted as soon as possible and take a band a core.
constexpr unsigned kMostWindowBands = 3;

// On two cores a frame painted here in bands is done as soon as one left to the job that saves it, and
// that job packs it the later (the levels' playthroughs 2 to 11% slower so, pinned to two cores).
constexpr unsigned kCoresToPaintBeside = 2;

// TARGET's clip in bands of rows, one a thread of POOL (BANDS of them, or as many as the work is worth
// up to MOST), each painting every call DRAWER recorded cut to its rows, so that the pixels are
// the same whatever the number of bands. Only work that outweighs waking the threads is split.
void paintBands(const SoftwareDrawer& drawer, const PixelTarget& target, WorkerPool& pool, unsigned bands,
                unsigned most) {
    const PixelRect& clip = target.clip;
    const long rows = clip.y1 - clip.y0;
    const long worth = drawer.work(clip) / kBandWork;
    const long wanted = bands ? long(bands) : std::min<long>({worth, long(pool.size()), long(most)});
    bands = unsigned(std::clamp<long>(wanted, 1, rows));
    if (bands == 1) {
        drawer.paint(target);
        return;
    }
    pool.run(bands, std::min(bands, pool.size()), [&](size_t i) {
        PixelTarget band = target;
        band.clip.y0 = clip.y0 + int(rows * long(i) / long(bands));
        band.clip.y1 = clip.y0 + int(rows * long(i + 1) / long(bands));
        drawer.paint(band);
    });
}

bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* windowRenderer) : SdlRenderer(windowRenderer, nullptr) {}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : device_(std::make_shared<SdlDevice>(renderer, surface, isSoftware(renderer))),
      renderer_(renderer),
      surface_(surface),
      decodeThreads_(std::min(usableCores(), kDecodeThreadsThatHelp)),
      pool_(&corePool()),
      blocks_(std::make_shared<SpareBlocks>()) {
    // Flat-colour triangles take the draw blend mode; textures get theirs when made.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    placeArea();
    if (device_->software) software_ = std::make_unique<SoftwareDrawer>();
    if (!surface_) SDL_AddEventWatch(&SdlRenderer::watchWindow, this);
    device_->beforePixelsGo = [this] { finishFrame(); };
}

namespace {

// Mesa reaches a GPU only through a render node; without one its GL is emulated in software, and
// making a GL renderer just to read its name costs a window about 150 ms and 65 MiB.
bool gpuReachable() {
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced && *forced && std::strcmp(forced, "0") != 0) return false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0 && ::access(entry.path().c_str(), R_OK | W_OK) == 0)
            return true;
    return false;
}

}  // namespace

// Mesa's software GL (llvmpipe, softpipe) spends more on a frame than SDL's own software renderer, and
// its back buffer does not keep unchanged pixels; where the GPU renderer is one of those, the window
// draws with SDL's.
SDL_Renderer* SdlRenderer::createWindowRenderer(SDL_Window* window) {
    if (SDL_Renderer* gpu = gpuReachable() ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr) {
        using GetString = const unsigned char* (*)(unsigned);
        constexpr unsigned kGlRenderer = 0x1F01;
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
        const bool emulated = name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
                                       std::strstr(name, "Software Rasterizer"));
        if (!emulated) return gpu;
        SDL_DestroyRenderer(gpu);
    }
    // Else SDL would show the software renderer's pixels through a GL texture too.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

Result<std::unique_ptr<SdlRenderer>> SdlRenderer::offscreen(int width, int height) {
    using Made = Result<std::unique_ptr<SdlRenderer>>;
    useBigBlocksInSdl();
    // Software surfaces need no subsystem, so this works without a display.
    if (SDL_Init(0) != 0) return Made::failure(sdlError("SDL_Init"));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat);
    if (!surface) return Made::failure(sdlError("SDL_CreateRGBSurfaceWithFormat"));
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        return Made::failure(sdlError("SDL_CreateSoftwareRenderer"));
    }
    return Made::success(std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface)));
}

SdlRenderer::~SdlRenderer() {
    // A save's job still queued then finds its frame painted and read.
    finishFrame();
    takeBackKeptFrame();
    device_->beforePixelsGo = nullptr;
    if (!surface_) SDL_DelEventWatch(&SdlRenderer::watchWindow, this);
    if (lastFrame_) SDL_FreeSurface(lastFrame_);
    if (canvas_) SDL_FreeSurface(canvas_);
}

// What a window showed is gone once it is exposed or resized: the next frame is drawn whatever it is.
int SdlRenderer::watchWindow(void* self, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT && event->window.event != SDL_WINDOWEVENT_MOVED)
        static_cast<SdlRenderer*>(self)->shownValid_ = false;
    return 0;
}

Result<std::shared_ptr<Texture>> SdlRenderer::loadTexture(const std::string& path) {
    auto picture = readPictureFile(path);
    if (!picture) return Result<std::shared_ptr<Texture>>::failure(picture.error());
    PictureFile file = picture.take();
    return Result<std::shared_ptr<Texture>>::success(
        std::make_shared<SdlTexture>(device_, file.size.width, file.size.height, path, std::move(file.bytes)));
}

std::shared_ptr<Texture> SdlRenderer::createTexture(int width, int height, const uint8_t* rgba) {
    auto texture = std::make_shared<SdlTexture>(device_, width, height, rgba);
    if (!texture->ready()) return nullptr;
    return texture;
}

// Textures are made on this thread (SDL's renderer is not thread-safe), and each is decoded on the pool
// as soon as it is made, a part an item (the bands of a big picture go to several threads at once).
// Without DRAW the largest go first, so that the longest decodes start soonest; with it they go in the
// order given, and DRAW runs on this thread once all are made, while the pool still decodes: a picture
// it meets undecoded it decodes itself or waits for.
void SdlRenderer::decodeAll(std::vector<SdlTexture*> textures, const std::function<void()>& draw) {
    if (!draw)
        std::stable_sort(textures.begin(), textures.end(), [](const SdlTexture* a, const SdlTexture* b) {
            return long(a->width()) * a->height() > long(b->width()) * b->height();
        });
    std::vector<size_t> owners;  // each item's texture
    for (size_t i = 0; i < textures.size(); ++i) owners.insert(owners.end(), size_t(textures[i]->parts()), i);
    std::atomic<size_t> made{0};
    auto lead = [&] {
        for (size_t i = 0; i < textures.size(); ++i) {
            textures[i]->beginDecode();
            made.store(i + 1, std::memory_order_release);
            made.notify_all();
        }
        if (draw) {
            batch_ = &textures;
            draw();
            batch_ = nullptr;
        }
    };
    pool_->run(
        owners.size(), decodeThreads_,
        [&](size_t item) {
            const size_t i = owners[item];
            for (size_t m = made.load(std::memory_order_acquire); m <= i; m = made.load(std::memory_order_acquire))
                made.wait(m, std::memory_order_acquire);
            textures[i]->decodePart();
        },
        lead);
    for (SdlTexture* texture : textures) finishDecode(*texture);
}

// While other threads still decode TEXTURE, this one decodes its parts and then those of the batch that
// no thread has taken on yet rather than wait.
void SdlRenderer::finishDecode(SdlTexture& texture) {
    if (!texture.decoding()) return;
    while (texture.decodePart()) {
    }
    for (size_t i = 0; batch_ && i < batch_->size() && !texture.decoded(); ++i)
        if ((*batch_)[i] != &texture) (*batch_)[i]->decodePart();
    texture.decode();
    if (auto finished = texture.finishDecode(); !finished) reportPictureError(finished.error());
}

Result<void> SdlRenderer::decodeNow(const Texture& texture) {
    auto* own = dynamic_cast<SdlTexture*>(const_cast<Texture*>(&texture));
    if (!own || readied(*own)) return Result<void>::success();
    if (own->outcome()) return Result<void>::failure("picture not made");
    return own->outcome();
}

bool SdlRenderer::readied(SdlTexture& texture) {
    if (texture.pending()) decodeAll({&texture});
    finishDecode(texture);
    return texture.ready();
}

SDL_Texture* SdlRenderer::sdlTexture(const Texture& texture) {
    auto* own = dynamic_cast<SdlTexture*>(const_cast<Texture*>(&texture));
    return own && readied(*own) ? own->sdl() : nullptr;
}

void SdlRenderer::drawFrame(const Frame& frame) {
    std::vector<SdlTexture*> pending;
    for (const Frame::Call& call : frame.calls) {
        auto* own = call.texture ? dynamic_cast<SdlTexture*>(const_cast<Texture*>(call.texture)) : nullptr;
        if (own && own->pending() && std::find(pending.begin(), pending.end(), own) == pending.end())
            pending.push_back(own);
    }
    const bool window = !surface_;
    const bool drawsPart = window && !frameRequested_ && shownValid_;
    if (software_ && !drawsPart) {
        // The calls are recorded in order while the pictures later ones need are still decoding, and
        // painted once all are: offscreen by the job that saves the frame, off this thread, where there
        // are cores enough for that thread to paint beside this one.
        finishFrame();
        deferring_ = !window && usableCores() > kCoresToPaintBeside;
        decodeAll(pending, [&] { drawRecorded(frame); });
        deferring_ = false;
    } else {
        if (!pending.empty()) decodeAll(pending);
        if (drawsPart && frame == shown_) {
            ++skipped_;
            return;
        }
        if (drawsPart && software_ && drawDamage(frame)) {
            shown_ = frame;
            return;
        }
        if (software_)
            drawRecorded(frame);
        else
            drawBatched(frame);
    }
    if (window) {
        shown_ = frame;
        shownValid_ = true;
    }
}

// The software drawer's list for FRAME's calls, painted later as a whole.
void SdlRenderer::record(const Frame& frame) {
    recording_ = true;
    for (const Frame::Call& call : frame.calls)
        drawTriangles(call.texture, frame.vertices.data() + call.first, call.count);
    recording_ = false;
}

void SdlRenderer::drawRecorded(const Frame& frame) {
    recording_ = true;
    beginFrame(frame.clear);
    record(frame);
    endFrame();
}

namespace {

// The pixels a call covers: its vertices' bounds, a pixel wider all round for edges that blend.
SDL_Rect boundsOf(const Frame& frame, const Frame::Call& call, float sx, float sy, float designHeight) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = call.first; i < call.first + call.count; ++i) {
        const Vec2 p = frame.vertices[size_t(i)].pos;
        x0 = std::min(x0, p.x * sx), x1 = std::max(x1, p.x * sx);
        y0 = std::min(y0, (designHeight - p.y) * sy), y1 = std::max(y1, (designHeight - p.y) * sy);
    }
    const int left = int(std::floor(x0)) - 1, top = int(std::floor(y0)) - 1;
    return {left, top, int(std::ceil(x1)) + 2 - left, int(std::ceil(y1)) + 2 - top};
}

bool sameCall(const Frame& a, const Frame::Call& ca, const Frame& b, const Frame::Call& cb) {
    if (ca.serial != cb.serial || ca.count != cb.count) return false;
    return std::equal(a.vertices.begin() + ca.first, a.vertices.begin() + ca.first + ca.count,
                      b.vertices.begin() + cb.first, [](const Vertex& p, const Vertex& q) {
                          return p.pos.x == q.pos.x && p.pos.y == q.pos.y && p.u == q.u && p.v == q.v &&
                                 p.color.r == q.color.r && p.color.g == q.color.g && p.color.b == q.color.b &&
                                 p.color.a == q.color.a;
                      });
}

// Adds R to RECTS, merged with any it overlaps.
void addDamage(std::vector<SDL_Rect>& rects, SDL_Rect r) {
    for (size_t i = 0; i < rects.size();) {
        if (SDL_HasIntersection(&rects[i], &r)) {
            SDL_UnionRect(&rects[i], &r, &r);
            rects.erase(rects.begin() + long(i));
            i = 0;
        } else {
            ++i;
        }
    }
    rects.push_back(r);
}

}  // namespace

// Where the calls that differ from the frame on screen lie: those that changed, came or went, in
// their old places and their new ones. Between the common start and the common end of the two lists
// every call counts.
std::vector<SDL_Rect> SdlRenderer::damageAgainstShown(const Frame& frame) const {
    // In the design area's own pixels, as the viewport set by the last whole frame places them.
    const float sx = float(area_.w) / kDesignSize.width, sy = float(area_.h) / kDesignSize.height;
    const float h = kDesignSize.height;
    const auto &now = frame.calls, &was = shown_.calls;
    size_t head = 0;
    while (head < now.size() && head < was.size() && sameCall(frame, now[head], shown_, was[head])) ++head;
    size_t tail = 0;
    while (tail < now.size() - head && tail < was.size() - head &&
           sameCall(frame, now[now.size() - 1 - tail], shown_, was[was.size() - 1 - tail]))
        ++tail;
    std::vector<SDL_Rect> rects;
    const SDL_Rect screen{0, 0, area_.w, area_.h};
    auto add = [&](const Frame& f, const Frame::Call& call) {
        SDL_Rect r = boundsOf(f, call, sx, sy, h), inside;
        if (SDL_IntersectRect(&r, &screen, &inside)) addDamage(rects, inside);
    };
    for (size_t i = head; i < now.size() - tail; ++i) add(frame, now[i]);
    for (size_t i = head; i < was.size() - tail; ++i) add(shown_, was[i]);
    return rects;
}

// On SDL's software renderer the window's pixels stay as drawn, so only what changed is drawn again
// (every call that reaches a changed rectangle, clipped to it) and only that is sent to the screen.
// False when so much changed that the whole frame is cheaper.
bool SdlRenderer::drawDamage(const Frame& frame) {
    std::vector<SDL_Rect> rects = damageAgainstShown(frame);
    long area = 0;
    for (const SDL_Rect& r : rects) area += long(r.w) * r.h;
    if (area * 3 > long(area_.w) * area_.h * 2) return false;
    ++framesDrawn_;
    software_->clear();
    software_->fill(view(), frame.clear, false, view());
    record(frame);
    // The window's rectangles: the design area may sit between letterbox bars.
    for (SDL_Rect& r : rects) {
        r.x += area_.x;
        r.y += area_.y;
    }
    paintSoftware(rects);
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(SDL_RenderGetWindow(renderer_), rects.data(), int(rects.size()));
    return true;
}

PixelRect SdlRenderer::view() const { return {area_.x, area_.y, area_.x + area_.w, area_.y + area_.h}; }

// The pixels the software path draws on: the offscreen surface, the window's, or a surface of its own
// for a window whose pixels are not 32-bit RGB, shown through SDL's conversion.
SDL_Surface* SdlRenderer::drawingSurface() {
    if (surface_) return surface_;
    SDL_Surface* window = SDL_GetWindowSurface(SDL_RenderGetWindow(renderer_));
    if (!window) return nullptr;
    const Uint32 format = window->format->format;
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) return window;
    if (canvas_ && (canvas_->w != window->w || canvas_->h != window->h)) {
        SDL_FreeSurface(canvas_);
        canvas_ = nullptr;
    }
    if (!canvas_) canvas_ = SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, kPixelFormat);
    return canvas_;
}

// What the software drawer recorded, painted within PARTS (output pixels).
void SdlRenderer::paintSoftware(const std::vector<SDL_Rect>& parts) {
    finishFrame();
    if (surface_) takeBackKeptFrame();
    SDL_Surface* surface = drawingSurface();
    if (!surface) return;
    PixelTarget target{static_cast<uint32_t*>(surface->pixels), surface->pitch, surface->w, surface->h, {}};
    const PixelRect whole{0, 0, surface->w, surface->h};
    for (const SDL_Rect& part : parts) {
        target.clip = whole.meet({part.x, part.y, part.x + part.w, part.y + part.h});
        if (!target.clip.empty()) paintInBands(target);
    }
    if (surface == canvas_) {
        SDL_Surface* window = SDL_GetWindowSurface(SDL_RenderGetWindow(renderer_));
        for (SDL_Rect part : parts) SDL_BlitSurface(canvas_, &part, window, &part);
    }
}

// A GPU renderer pays for every draw call, so runs of calls with one texture go as one.
void SdlRenderer::drawBatched(const Frame& frame) {
    beginFrame(frame.clear);
    const auto& calls = frame.calls;
    for (size_t i = 0; i < calls.size();) {
        size_t j = i + 1;
        int count = calls[i].count;
        while (j < calls.size() && calls[j].serial == calls[i].serial) count += calls[j++].count;
        drawTriangles(calls[i].texture, frame.vertices.data() + calls[i].first, count);
        i = j;
    }
    endFrame();
}

void SdlRenderer::setLetterbox(Color bars) {
    letterbox_ = true;
    bars_ = bars;
}

SdlRenderer::Area SdlRenderer::fit(int width, int height, Size design) {
    const double scale = std::min(double(width) / design.width, double(height) / design.height);
    Area a;
    a.w = std::max(1, int(std::lround(design.width * scale)));
    a.h = std::max(1, int(std::lround(design.height * scale)));
    a.x = (width - a.w) / 2;
    a.y = (height - a.h) / 2;
    return a;
}

void SdlRenderer::placeArea() {
    area_ = {0, 0, outputW_, outputH_};
    if (letterbox_ && outputW_ > 0 && outputH_ > 0) area_ = fit(outputW_, outputH_, kDesignSize);
}

void SdlRenderer::beginFrame(Color clear) {
    ++framesDrawn_;
    // A window may have been resized since the last frame.
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    placeArea();
    const bool bars = letterbox_ && (area_.w != outputW_ || area_.h != outputH_);
    if (letterbox_) {
        SDL_Rect area{area_.x, area_.y, area_.w, area_.h};
        SDL_RenderSetViewport(renderer_, bars ? &area : nullptr);
    }
    if (software_) {
        const bool stretched = float(area_.w) != kDesignSize.width || float(area_.h) != kDesignSize.height;
        software_->setScaleMode(stretched ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        software_->setOutput(outputW_, outputH_);
        software_->clear();
        const PixelRect output{0, 0, outputW_, outputH_};
        if (bars) software_->fill(output, bars_, false, output);
        software_->fill(view(), clear, false, view());
        if (!recording_) paintAll();
        return;
    }
    if (bars) {
        // Clearing ignores the viewport: the bars first, then the design area over them, unblended.
        SDL_SetRenderDrawColor(renderer_, bars_.r, bars_.g, bars_.b, bars_.a);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderFillRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int count) {
    if (count < 3) return;
    SdlTexture* own = nullptr;
    if (texture) {
        own = dynamic_cast<SdlTexture*>(const_cast<Texture*>(texture));
        if (!own || !readied(*own)) return;
    }
    count -= count % 3;
    toPixels(vertices, count);
    if (!software_) {
        SDL_RenderGeometry(renderer_, own ? own->sdl() : nullptr, scratch_.data(), count, nullptr, 0);
        return;
    }
    software_->draw(own, scratch_.data(), size_t(count), view(), framesDrawn_);
    if (!recording_) paintAll();
}

void SdlRenderer::paintInBands(const PixelTarget& target) {
    paintBands(*software_, target, *pool_, drawBands_, surface_ ? pool_->size() : kMostWindowBands);
}

// Drawn now: every recorded call onto the whole output.
void SdlRenderer::paintAll() {
    paintSoftware({SDL_Rect{0, 0, outputW_, outputH_}});
    software_->clear();
}

// Exact fit onto the design area (the whole output unless letterboxed), y flipped to run downwards.
void SdlRenderer::toPixels(const Vertex* vertices, int count) {
    const Size design = kDesignSize;
    const float sx = float(area_.w) / design.width;
    const float sy = float(area_.h) / design.height;
    scratch_.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        const Vertex& in = vertices[i];
        SDL_Vertex& out = scratch_[size_t(i)];
        out.position = {in.pos.x * sx, (design.height - in.pos.y) * sy};
        out.color = {in.color.r, in.color.g, in.color.b, in.color.a};
        out.tex_coord = {in.u, in.v};
    }
}

void SdlRenderer::endFrame() {
    if (software_ && !software_->empty()) {
        if (deferring_)
            paintLater();
        else
            paintAll();
    }
    if (surface_) {
        SDL_RenderFlush(renderer_);
    } else {
        if (frameRequested_) keepWindowFrame();
        SDL_RenderPresent(renderer_);
    }
    frameRequested_ = false;
}

// A window's back buffer is undefined after presenting, so a frame someone asked for is copied first.
// Only the design area: a photo shows the game, not the bars around it.
void SdlRenderer::keepWindowFrame() {
    takeBackKeptFrame();
    if (lastFrame_ && (lastFrame_->w != area_.w || lastFrame_->h != area_.h)) {
        SDL_FreeSurface(lastFrame_);
        lastFrame_ = nullptr;
    }
    if (!lastFrame_) lastFrame_ = SDL_CreateRGBSurfaceWithFormat(0, area_.w, area_.h, 32, kPixelFormat);
    if (!lastFrame_) return;
    SDL_RenderReadPixels(renderer_, nullptr, kPixelFormat, lastFrame_->pixels, lastFrame_->pitch);
}

namespace {

const char* const kNoFrame = "no frame kept; call requestFrame() before the frame to save";

}  // namespace

// Blocks for frames waiting to be written and for their PNGs, kept for the next: fresh memory costs a
// page fault every 4 KiB, and giving it back to the kernel an interrupt on every core. As many are kept
// as were ever out at once, which the engine bounds by the frames it lets wait.
class SdlRenderer::SpareBlocks : public std::enable_shared_from_this<SpareBlocks> {
public:
    using Block = std::shared_ptr<uint8_t>;

    ~SpareBlocks() {
        for (auto& [block, bytes] : spare_) freeBig(block, bytes);
    }

    // A block of BYTES, or null if there is no memory for it. Its content is left as it was.
    Block take(size_t bytes) {
        void* block = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto fits = std::find_if(spare_.begin(), spare_.end(), [bytes](auto& spare) { return spare.second == bytes; });
            if (fits != spare_.end()) {
                block = fits->first;
                spare_.erase(fits);
            }
        }
        if (!block) block = allocateBig(bytes);
        if (!block) return nullptr;
        return Block(static_cast<uint8_t*>(block), [keep = shared_from_this(), bytes](uint8_t* done) {
            keep->giveBack(done, bytes);
        });
    }

private:
    void giveBack(void* block, size_t bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        spare_.emplace_back(block, bytes);
    }

    std::mutex mutex_;
    std::vector<std::pair<void*, size_t>> spare_;
};

// A frame recorded offscreen and not painted yet. The first of a save's job and the drawing thread to
// need its pixels paints it onto the surface; the other waits for that. Until then neither the surface
// nor the pictures the frame reads may change: the drawing thread paints it first (finishFrame) before
// it draws again or frees a picture's pixels.
class SdlRenderer::LaterFrame {
public:
    LaterFrame(SoftwareDrawer&& drawer, WorkerPool& pool, unsigned bands)
        : drawer_(std::move(drawer)), pool_(pool), bands_(bands) {}

    void paint(SDL_Surface* surface) {
        std::call_once(painted_, [&] {
            paintBands(drawer_, {static_cast<uint32_t*>(surface->pixels), surface->pitch, surface->w, surface->h,
                                 {0, 0, surface->w, surface->h}},
                       pool_, bands_, pool_.size());
        });
    }

private:
    SoftwareDrawer drawer_;
    WorkerPool& pool_;
    unsigned bands_;
    std::once_flag painted_;
};

// The surface is to hold this frame: jobs yet to read the frame it holds get a copy first.
void SdlRenderer::paintLater() {
    takeBackKeptFrame();
    later_ = std::make_shared<LaterFrame>(std::move(*software_), *pool_, drawBands_);
}

void SdlRenderer::finishFrame() {
    if (!later_) return;
    later_->paint(surface_);
    later_.reset();
}

const SDL_Surface* SdlRenderer::keptFrame() const { return surface_ ? surface_ : lastFrame_; }

Result<void> SdlRenderer::savePng(const std::string& path) { return savePngLater(path, Durability::synced)(); }

// The kept frame as a job saving it reads it: where it is until the renderer draws over it, then a copy
// made for the job if it has not read it yet.
struct SdlRenderer::LentFrame {
    std::mutex mutex;
    const uint8_t* pixels;  // null if there was no memory for the copy
    int pitch;
    bool read = false;
    SpareBlocks::Block copy;  // kept with the job, so that running it again reads the same frame
};

// The jobs that have not read the kept frame get a copy: the main thread copies only a frame it draws
// over before its writer got to it.
void SdlRenderer::takeBackKeptFrame() {
    for (auto& weak : lent_) {
        const std::shared_ptr<LentFrame> lent = weak.lock();
        if (!lent) continue;
        std::lock_guard<std::mutex> lock(lent->mutex);
        if (lent->read) continue;
        const SDL_Surface* frame = keptFrame();
        const size_t pitch = size_t(frame->w) * 4;
        lent->copy = blocks_->take(pitch * size_t(frame->h));
        if (lent->copy)
            for (int y = 0; y < frame->h; ++y)
                std::memcpy(lent->copy.get() + size_t(y) * pitch,
                            static_cast<const uint8_t*>(frame->pixels) + size_t(y) * size_t(frame->pitch), pitch);
        lent->pixels = lent->copy.get();
        lent->pitch = int(pitch);
    }
    lent_.clear();
}

// The job makes the frame's PNG rows, packs and writes them; the main thread does nothing with the
// pixels unless it draws over them first. The job packs in strips on half the cores, the decoding
// threads' when they are idle, so that a snapshot is written soon after it is taken while the other
// half goes on playing and decoding. A full disk must not leave a cut picture that reads as a success.
Renderer::SaveJob SdlRenderer::savePngLater(const std::string& path, Durability durability) {
    const SDL_Surface* frame = keptFrame();
    if (!frame) return [] { return Result<void>::failure(kNoFrame); };
    auto lent = std::make_shared<LentFrame>();
    lent->pixels = static_cast<const uint8_t*>(frame->pixels);
    lent->pitch = frame->pitch;
    lent_.push_back(lent);
    return [path, lent, later = later_, surface = surface_, width = frame->w, height = frame->h, durability,
            blocks = blocks_, pool = pool_] {
        if (later) later->paint(surface);
        PngRows layout;
        SpareBlocks::Block rows;
        {
            std::lock_guard<std::mutex> lock(lent->mutex);
            if (lent->pixels) {
                layout = pngRowsOf(width, height, lent->pixels, lent->pitch);
                rows = blocks->take(layout.size());
                if (rows) toPngRows(layout, lent->pixels, lent->pitch, rows.get());
            }
            lent->read = true;
        }
        if (!rows) return Result<void>::failure("no memory to keep the frame");
        SpareBlocks::Block png = blocks->take(pngBound(layout));
        if (!png) return Result<void>::failure("cannot encode the frame as PNG: no memory for it");
        const unsigned strips = std::clamp(pool->size() / 2, 1u, kMostPngPieces);
        const size_t size = encodePng(layout, rows.get(), png.get(), strips,
                                      [&pool, strips](size_t count, const std::function<void(size_t)>& work) {
                                          pool->run(count, strips, work);
                                      });
        return replaceFile(path, std::string_view(reinterpret_cast<const char*>(png.get()), size), durability);
    };
}

bool SdlRenderer::wantsFrame() const { return surface_ == nullptr || frameRequested_; }

}  // namespace eng
