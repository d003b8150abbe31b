#include "engine/render/sdl/SdlTexture.h"

#include <algorithm>

#include "engine/render/sdl/Pictures.h"

namespace eng {

namespace {

// Faded copies a picture keeps at most: four, or as many as fit in two megabytes for small pictures (a
// burst of particles shows one in a hundred colours). A fresh colour replaces the one drawn longest ago.
constexpr size_t kMinVariants = 4, kMaxVariants = 256;
constexpr size_t kVariantBytes = 2 << 20;
// Pictures smaller than this, or whose clear block covers less than a quarter of them, are drawn whole.
constexpr int kMinClearSide = 64;

Uint32 packed(SDL_Color c) { return Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a; }

// A software texture's pixels stay where SDL put them: locking only tells where that is.
Texels texelsOf(SDL_Texture* texture, int w, int h) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return {};
    SDL_UnlockTexture(texture);
    return {static_cast<const uint32_t*>(pixels), pitch, w, h};
}

bool clearRow(const uint8_t* row, int from, int to) {
    for (int x = from; x < to; ++x)
        if (row[x * 4 + 3] != 0) return false;
    return true;
}

}  // namespace

SdlDevice::~SdlDevice() {
    SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}

SdlTexture::SdlTexture(std::shared_ptr<SdlDevice> device, int w, int h, std::string path, std::string bytes)
    : Texture(w, h), device_(std::move(device)), path_(std::move(path)), bytes_(std::move(bytes)),
      parts_(std::make_unique<PictureParts>(bytes_, w, h)) {}

SdlTexture::SdlTexture(std::shared_ptr<SdlDevice> device, int w, int h, const uint8_t* rgba)
    : Texture(w, h), device_(std::move(device)) {
    std::vector<uint8_t> argb(size_t(w) * size_t(h) * 4);
    if (SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, w * 4, kFormat, argb.data(), w * 4) != 0) {
        outcome_ = Result<void>::failure(std::string("cannot convert a made picture: ") + SDL_GetError());
        return;
    }
    const int access = device_->software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    texture_ = SDL_CreateTexture(device_->renderer, kFormat, access, w, h);
    if (!texture_) {
        outcome_ = Result<void>::failure(std::string("cannot make a texture: ") + SDL_GetError());
        return;
    }
    SDL_UpdateTexture(texture_, nullptr, argb.data(), w * 4);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    if (device_->software) {
        texels_ = texelsOf(texture_, w, h);
        findShape(argb.data(), w * 4);
    }
}

SdlTexture::~SdlTexture() {
    for (Variant& v : variants_) destroy(v.faded);
    destroy(texture_);
}

void SdlTexture::destroy(SDL_Texture* texture) {
    if (!texture) return;
    if (device_->beforePixelsGo) device_->beforePixelsGo();
    SDL_DestroyTexture(texture);
}

// On the software renderer the pixels go straight into the texture's own memory; elsewhere they are
// staged and uploaded at the finish.
bool SdlTexture::beginDecode() {
    if (!pending() || begun_) return false;
    begun_ = true;
    nextPart_.store(0);
    partsLeft_.store(parts());
    done_.store(false);
    if (device_->software) {
        texture_ = SDL_CreateTexture(device_->renderer, kFormat, SDL_TEXTUREACCESS_STREAMING, width(), height());
        void* pixels = nullptr;
        if (!texture_ || SDL_LockTexture(texture_, nullptr, &pixels, &targetPitch_) != 0) {
            error_ = SDL_GetError();
            return false;
        }
        target_ = static_cast<uint8_t*>(pixels);
        texels_ = {static_cast<const uint32_t*>(pixels), targetPitch_, width(), height()};
    } else {
        staging_.resize(size_t(width()) * size_t(height()) * 4);
        target_ = staging_.data();
        targetPitch_ = width() * 4;
    }
    return true;
}

void SdlTexture::decode() {
    while (decodePart()) {
    }
    done_.wait(false, std::memory_order_acquire);
}

// The thread that does the last part finishes the picture: every other part's pixels are there by then.
bool SdlTexture::decodePart() {
    const int part = nextPart_.fetch_add(1, std::memory_order_relaxed);
    if (part >= parts()) return false;
    if (target_) parts_->decode(part, target_, targetPitch_);
    if (partsLeft_.fetch_sub(1, std::memory_order_acq_rel) != 1) return true;
    if (target_) {
        auto decoded = parts_->finish(target_, targetPitch_);
        decoded_ = decoded.ok();
        error_ = decoded.error();
        if (decoded_ && device_->software) findShape(target_, targetPitch_);
    }
    done_.store(true, std::memory_order_release);
    done_.notify_all();
    return true;
}

Result<void> SdlTexture::finishDecode() {
    begun_ = false;
    if (texture_ && target_) SDL_UnlockTexture(texture_);
    if (decoded_ && !device_->software) {
        texture_ = SDL_CreateTexture(device_->renderer, kFormat, SDL_TEXTUREACCESS_STATIC, width(), height());
        if (texture_) SDL_UpdateTexture(texture_, nullptr, staging_.data(), targetPitch_);
        else error_ = SDL_GetError();
    }
    target_ = nullptr;
    std::vector<uint8_t>().swap(staging_);
    parts_.reset();
    std::string().swap(bytes_);
    if (!decoded_ || !texture_) {
        destroy(texture_);
        texture_ = nullptr;
        texels_ = {};
        outcome_ = Result<void>::failure("not a readable PNG or JPEG picture: " + path_ + " (" + error_ + ")");
        return outcome_;
    }
    // Opaque pictures (JPEG) blend too, so that a node's opacity fades them.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    return Result<void>::success();
}

void SdlTexture::findShape(const uint8_t* pixels, int pitch) {
    findClearInterior(pixels, pitch);
    opaque_ = true;
    for (int y = 0; y < height() && opaque_; ++y) {
        const uint8_t* row = pixels + size_t(y) * size_t(pitch);
        uint8_t all = 255;
        for (int x = 0; x < width(); ++x) all &= row[x * 4 + 3];
        opaque_ = all == 255;
    }
}

// The block around the centre: the centre row's clear run, grown up and down while whole rows of it
// stay clear.
void SdlTexture::findClearInterior(const uint8_t* pixels, int pitch) {
    const int w = width(), h = height();
    if (w < kMinClearSide || h < kMinClearSide) return;
    const int cx = w / 2, cy = h / 2;
    auto row = [&](int y) { return pixels + size_t(y) * size_t(pitch); };
    if (row(cy)[cx * 4 + 3] != 0) return;
    int x0 = cx, x1 = cx + 1;
    while (x0 > 0 && row(cy)[(x0 - 1) * 4 + 3] == 0) --x0;
    while (x1 < w && row(cy)[x1 * 4 + 3] == 0) ++x1;
    int y0 = cy, y1 = cy + 1;
    while (y0 > 0 && clearRow(row(y0 - 1), x0, x1)) --y0;
    while (y1 < h && clearRow(row(y1), x0, x1)) ++y1;
    if (long(x1 - x0) * long(y1 - y0) * 4 < long(w) * long(h)) return;
    clear_ = {x0, y0, x1 - x0, y1 - y0};
}

Texels SdlTexture::fadedFor(SDL_Color color, uint64_t frame) {
    const Uint32 key = packed(color);
    std::erase_if(variants_, [&](const Variant& v) {
        bool stale = v.color != key && v.lastFrame + 1 < frame;
        if (stale) destroy(v.faded);
        return stale;
    });
    auto it = std::find_if(variants_.begin(), variants_.end(), [&](const Variant& v) { return v.color == key; });
    if (it == variants_.end()) {
        const size_t bytes = size_t(width()) * size_t(height()) * 4;
        if (variants_.size() >= std::clamp(kVariantBytes / std::max<size_t>(bytes, 1), kMinVariants, kMaxVariants)) {
            auto oldest = std::min_element(variants_.begin(), variants_.end(),
                                           [](const Variant& a, const Variant& b) { return a.lastFrame < b.lastFrame; });
            // The frame being drawn may still read every copy it was handed.
            if (oldest->lastFrame == frame) return {};
            destroy(oldest->faded);
            variants_.erase(oldest);
        }
        variants_.push_back({key, frame, nullptr, {}});
        return {};
    }
    if (!it->faded && it->lastFrame + 1 == frame) it->faded = makeFaded(color, &it->texels);
    it->lastFrame = frame;
    return it->texels;
}

// The same arithmetic as SDL's modulating blitter applies per pixel: each channel times its factor,
// divided by 255.
SDL_Texture* SdlTexture::makeFaded(SDL_Color color, Texels* texels) {
    if (!texture_ || !device_->software) return nullptr;
    SDL_Texture* faded = SDL_CreateTexture(device_->renderer, kFormat, SDL_TEXTUREACCESS_STREAMING, width(), height());
    if (!faded) return nullptr;
    void *from = nullptr, *to = nullptr;
    int fromPitch = 0, toPitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &from, &fromPitch) != 0) {
        SDL_DestroyTexture(faded);
        return nullptr;
    }
    if (SDL_LockTexture(faded, nullptr, &to, &toPitch) != 0) {
        SDL_UnlockTexture(texture_);
        SDL_DestroyTexture(faded);
        return nullptr;
    }
    for (int y = 0; y < height(); ++y) {
        const uint8_t* in = static_cast<const uint8_t*>(from) + size_t(y) * size_t(fromPitch);
        uint8_t* out = static_cast<uint8_t*>(to) + size_t(y) * size_t(toPitch);
        for (int x = 0; x < width() * 4; x += 4) {
            out[x + 0] = uint8_t(in[x + 0] * color.b / 255);
            out[x + 1] = uint8_t(in[x + 1] * color.g / 255);
            out[x + 2] = uint8_t(in[x + 2] * color.r / 255);
            out[x + 3] = uint8_t(in[x + 3] * color.a / 255);
        }
    }
    *texels = {static_cast<const uint32_t*>(to), toPitch, width(), height()};
    SDL_UnlockTexture(faded);
    SDL_UnlockTexture(texture_);
    SDL_SetTextureBlendMode(faded, SDL_BLENDMODE_BLEND);
    return faded;
}

}  // namespace eng
