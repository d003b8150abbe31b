#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/base/Files.h"
#include "engine/render/sdl/SoftwareDrawer.h"

namespace eng {

struct SdlRenderer::Device {
    SDL_Renderer* renderer;
    SDL_Surface* surface;
    Device(SDL_Renderer* r, SDL_Surface* s) : renderer(r), surface(s) {}
    ~Device() {
        SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

namespace {

constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;

class SdlTexture : public Texture {
public:
    SdlTexture(std::shared_ptr<SdlRenderer::Device> device, SDL_Texture* texture, int w, int h)
        : Texture(w, h), device_(std::move(device)), texture_(texture) {}
    ~SdlTexture() override { SDL_DestroyTexture(texture_); }
    SDL_Texture* sdl() const { return texture_; }

private:
    std::shared_ptr<SdlRenderer::Device> device_;
    SDL_Texture* texture_;
};

std::string sdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

// An SDL stream that collects what is written to it, so that a picture is encoded in memory and then
// written to disk in one checked step.
struct Collected {
    std::string bytes;
};

size_t collect(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    static_cast<Collected*>(stream->hidden.unknown.data1)->bytes.append(static_cast<const char*>(data), size * count);
    return count;
}

Sint64 collectedSize(SDL_RWops* stream) {
    return Sint64(static_cast<Collected*>(stream->hidden.unknown.data1)->bytes.size());
}

// Only the position can be asked for: the stream is written straight through.
Sint64 collectedSeek(SDL_RWops* stream, Sint64 offset, int whence) {
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return collectedSize(stream);
    SDL_SetError("a collecting stream cannot seek");
    return -1;
}

size_t collectedRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

int collectedClose(SDL_RWops*) { return 0; }

// FRAME as PNG bytes, or nullopt with *ERROR set.
std::optional<std::string> encodePng(SDL_Surface* frame, std::string* error) {
    Collected out;
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        if (error) *error = sdlError("SDL_AllocRW");
        return std::nullopt;
    }
    stream->size = collectedSize;
    stream->seek = collectedSeek;
    stream->read = collectedRead;
    stream->write = collect;
    stream->close = collectedClose;
    stream->hidden.unknown.data1 = &out;
    const bool ok = IMG_SavePNG_RW(frame, stream, 0) == 0;
    SDL_FreeRW(stream);
    if (!ok) {
        if (error) *error = std::string("cannot encode the frame as PNG: ") + IMG_GetError();
        return std::nullopt;
    }
    return std::move(out.bytes);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* windowRenderer) : SdlRenderer(windowRenderer, nullptr) {}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : device_(std::make_shared<Device>(renderer, surface)), renderer_(renderer), surface_(surface) {
    // Flat-colour triangles take the draw blend mode; textures get theirs when made.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    placeArea();
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        software_ = std::make_unique<SoftwareDrawer>(renderer_);
}

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen(int width, int height, std::string* error) {
    // Software surfaces need no subsystem, so this works without a display.
    if (SDL_Init(0) != 0) {
        if (error) *error = sdlError("SDL_Init");
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat);
    if (!surface) {
        if (error) *error = sdlError("SDL_CreateRGBSurfaceWithFormat");
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        if (error) *error = sdlError("SDL_CreateSoftwareRenderer");
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

SdlRenderer::~SdlRenderer() {
    if (lastFrame_) SDL_FreeSurface(lastFrame_);
}

std::shared_ptr<Texture> SdlRenderer::loadTexture(const std::string& path, std::string* error) {
    SDL_Surface* image = IMG_Load(path.c_str());
    if (!image) {
        if (error) *error = "not a readable PNG or JPEG picture: " + path + " (" + IMG_GetError() + ")";
        return nullptr;
    }
    // One pixel layout for every picture, the target's own: SDL's software blitters are fastest on it.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(image, kPixelFormat, 0);
    SDL_FreeSurface(image);
    if (!argb) {
        if (error) *error = sdlError("cannot convert " + path);
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, argb);
    int w = argb->w, h = argb->h;
    SDL_FreeSurface(argb);
    if (!texture) {
        if (error) *error = sdlError("cannot make a texture of " + path);
        return nullptr;
    }
    // Opaque pictures (JPEG) blend too, so that a node's opacity fades them.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return std::make_shared<SdlTexture>(device_, texture, w, h);
}

std::shared_ptr<Texture> SdlRenderer::createTexture(int width, int height, const uint8_t* rgba) {
    std::vector<uint8_t> argb(size_t(width) * size_t(height) * 4);
    if (SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, kPixelFormat, argb.data(),
                          width * 4) != 0)
        return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, argb.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return std::make_shared<SdlTexture>(device_, texture, width, height);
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
    // A window may have been resized since the last frame.
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    placeArea();
    if (letterbox_) {
        // Clearing ignores the viewport: the bars first, then the design area on top.
        SDL_RenderSetViewport(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, bars_.r, bars_.g, bars_.b, bars_.a);
        SDL_RenderClear(renderer_);
        SDL_Rect area{area_.x, area_.y, area_.w, area_.h};
        SDL_RenderSetViewport(renderer_, &area);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderFillRect(renderer_, nullptr);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int count) {
    if (count < 3) return;
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        auto* own = dynamic_cast<const SdlTexture*>(texture);
        if (!own) return;
        sdlTexture = own->sdl();
    }
    count -= count % 3;
    toPixels(vertices, count);
    if (!software_) {
        SDL_RenderGeometry(renderer_, sdlTexture, scratch_.data(), count, nullptr, 0);
        return;
    }
    software_->draw(sdlTexture, scratch_.data(), size_t(count), area_.w, area_.h);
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
    if (lastFrame_ && (lastFrame_->w != area_.w || lastFrame_->h != area_.h)) {
        SDL_FreeSurface(lastFrame_);
        lastFrame_ = nullptr;
    }
    if (!lastFrame_) lastFrame_ = SDL_CreateRGBSurfaceWithFormat(0, area_.w, area_.h, 32, kPixelFormat);
    if (!lastFrame_) return;
    SDL_RenderReadPixels(renderer_, nullptr, kPixelFormat, lastFrame_->pixels, lastFrame_->pitch);
}

bool SdlRenderer::savePng(const std::string& path, std::string* error) {
    SDL_Surface* frame = surface_ ? surface_ : lastFrame_;
    if (!frame) {
        if (error) *error = "no frame kept; call requestFrame() before the frame to save";
        return false;
    }
    auto png = encodePng(frame, error);
    if (!png) return false;
    // A full disk must not leave a cut picture that reads as a success.
    std::string failure = replaceFile(path, *png);
    if (failure.empty()) return true;
    if (error) *error = failure;
    return false;
}

bool SdlRenderer::wantsFrame() const { return surface_ == nullptr || frameRequested_; }

}  // namespace eng
