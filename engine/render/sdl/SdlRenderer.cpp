#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <thread>

#include "engine/base/Files.h"
#include "engine/base/Parallel.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/sdl/Pictures.h"
#include "engine/render/sdl/SdlTexture.h"
#include "engine/render/sdl/SoftwareDrawer.h"

namespace eng {

namespace {

constexpr Uint32 kPixelFormat = SdlTexture::kFormat;

std::string sdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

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
      decodeThreads_(std::max(1u, std::thread::hardware_concurrency())),
      pool_(std::make_unique<WorkerPool>(decodeThreads_)) {
    // Flat-colour triangles take the draw blend mode; textures get theirs when made.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    if (device_->software) software_ = std::make_unique<SoftwareDrawer>(renderer_);
    if (!surface_) SDL_AddEventWatch(&SdlRenderer::watchWindow, this);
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
    if (!surface_) SDL_DelEventWatch(&SdlRenderer::watchWindow, this);
    if (lastFrame_) SDL_FreeSurface(lastFrame_);
}

// What a window showed is gone once it is exposed or resized: the next frame is drawn whatever it is.
int SdlRenderer::watchWindow(void* self, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT && event->window.event != SDL_WINDOWEVENT_MOVED)
        static_cast<SdlRenderer*>(self)->shownValid_ = false;
    return 0;
}

std::shared_ptr<Texture> SdlRenderer::loadTexture(const std::string& path, std::string* error) {
    auto bytes = readFile(path);
    int w = 0, h = 0;
    if (!bytes || !readImageSize(*bytes, &w, &h)) {
        if (error) *error = "not a readable PNG or JPEG picture: " + path;
        return nullptr;
    }
    return std::make_shared<SdlTexture>(device_, w, h, path, std::move(*bytes));
}

std::shared_ptr<Texture> SdlRenderer::createTexture(int width, int height, const uint8_t* rgba) {
    auto texture = std::make_shared<SdlTexture>(device_, width, height, rgba);
    if (!texture->sdl()) return nullptr;
    return texture;
}

// Textures are made on this thread (SDL's renderer is not thread-safe), then decoded together, the
// largest first so that the longest decodes start soonest.
void SdlRenderer::decodeAll(std::vector<SdlTexture*> textures) {
    std::stable_sort(textures.begin(), textures.end(), [](const SdlTexture* a, const SdlTexture* b) {
        return long(a->width()) * a->height() > long(b->width()) * b->height();
    });
    std::vector<char> began(textures.size());
    for (size_t i = 0; i < textures.size(); ++i) began[i] = textures[i]->beginDecode();
    pool_->run(textures.size(), decodeThreads_, [&](size_t i) {
        if (began[i]) textures[i]->decode();
    });
    for (SdlTexture* texture : textures) {
        std::string error;
        if (!texture->finishDecode(&error)) reportPictureError(error);
    }
}

SDL_Texture* SdlRenderer::sdlTexture(const Texture& texture) {
    auto* own = dynamic_cast<SdlTexture*>(const_cast<Texture*>(&texture));
    if (!own) return nullptr;
    if (own->pending()) decodeAll({own});
    return own->sdl();
}

void SdlRenderer::drawFrame(const Frame& frame) {
    std::vector<SdlTexture*> pending;
    for (const Frame::Call& call : frame.calls) {
        auto* own = call.texture ? dynamic_cast<SdlTexture*>(const_cast<Texture*>(call.texture)) : nullptr;
        if (own && own->pending() && std::find(pending.begin(), pending.end(), own) == pending.end())
            pending.push_back(own);
    }
    if (!pending.empty()) decodeAll(pending);
    if (!surface_ && !frameRequested_ && shownValid_ && frame == shown_) {
        ++skipped_;
        return;
    }
    Renderer::drawFrame(frame);
    if (!surface_) {
        shown_ = frame;
        shownValid_ = true;
    }
}

void SdlRenderer::beginFrame(Color clear) {
    ++framesDrawn_;
    // A window may have been resized since the last frame.
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int count) {
    if (count < 3) return;
    SdlTexture* own = nullptr;
    if (texture) {
        own = dynamic_cast<SdlTexture*>(const_cast<Texture*>(texture));
        if (!own || !sdlTexture(*own)) return;
    }
    count -= count % 3;
    toPixels(vertices, count);
    if (!software_) {
        SDL_RenderGeometry(renderer_, own ? own->sdl() : nullptr, scratch_.data(), count, nullptr, 0);
        return;
    }
    software_->draw(own, scratch_.data(), size_t(count), outputW_, outputH_, framesDrawn_);
}

// Exact fit: the design area covers the whole output, y flipped to run downwards.
void SdlRenderer::toPixels(const Vertex* vertices, int count) {
    const Size design = designSize();
    const float sx = float(outputW_) / design.width;
    const float sy = float(outputH_) / design.height;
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
void SdlRenderer::keepWindowFrame() {
    if (lastFrame_ && (lastFrame_->w != outputW_ || lastFrame_->h != outputH_)) {
        SDL_FreeSurface(lastFrame_);
        lastFrame_ = nullptr;
    }
    if (!lastFrame_) lastFrame_ = SDL_CreateRGBSurfaceWithFormat(0, outputW_, outputH_, 32, kPixelFormat);
    if (!lastFrame_) return;
    SDL_RenderReadPixels(renderer_, nullptr, kPixelFormat, lastFrame_->pixels, lastFrame_->pitch);
}

bool SdlRenderer::savePng(const std::string& path, std::string* error) {
    SDL_Surface* frame = surface_ ? surface_ : lastFrame_;
    if (!frame) {
        if (error) *error = "no frame kept; call requestFrame() before the frame to save";
        return false;
    }
    std::string why;
    if (!writePng(path, frame->w, frame->h, static_cast<const uint8_t*>(frame->pixels), frame->pitch, &why)) {
        if (error) *error = why;
        return false;
    }
    return true;
}

bool SdlRenderer::wantsFrame() const { return surface_ == nullptr || frameRequested_; }

}  // namespace eng
