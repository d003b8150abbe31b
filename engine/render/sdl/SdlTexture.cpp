/*
 * Holds one picture's pixels, from encoded bytes or raw RGBA, in the form the device draws from:
 * plain memory on the software renderer, an SDL texture otherwise. A picture from a file passes
 * through beginDecode, which sets up the target and the counters, then decodePart on one or more
 * threads, then finishDecode, which must come after the last part. On the software renderer the
 * finished pixels are also scanned for a clear middle and full opacity, and tinted copies are kept
 * for colours drawn in successive frames. Before pixels are freed, the device's beforePixelsGo
 * hook runs while they can still be read.
 */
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

// One integer holds the whole colour, so variants compare in one step: r 255, g 128, b 0, a 255
// gives 0xFF8000FF.
Uint32 packed(SDL_Color c) { return Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a; }

// The range is half-open, TO excluded, and byte 3 of each four is the alpha.
bool clearRow(const uint8_t* row, int from, int to) {
    for (int x = from; x < to; ++x)
        if (row[x * 4 + 3] != 0) return false;
    return true;
}

}  // namespace

SdlDevice::~SdlDevice() {
    // The renderer goes first, as an offscreen one still draws into the surface.
    SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}

SdlTexture::SdlTexture(std::shared_ptr<SdlDevice> device, int w, int h, std::string path, std::string bytes)
    : Texture(w, h), device_(std::move(device)), path_(std::move(path)), bytes_(std::move(bytes)),
      parts_(std::make_unique<PictureParts>(bytes_, w, h)) {}

SdlTexture::SdlTexture(std::shared_ptr<SdlDevice> device, int w, int h, const uint8_t* rgba)
    : Texture(w, h), device_(std::move(device)) {
    const size_t bytes = size_t(w) * size_t(h) * 4;
    std::vector<uint8_t> staged;
    uint8_t* argb = nullptr;
    if (device_->software) {
        pixels_ = PixelMemory(bytes);
        argb = pixels_.data();
    } else {
        staged.resize(bytes);
        argb = staged.data();
    }
    if (!argb) {
        outcome_ = Result<void>::failure("no memory for a made picture");
        return;
    }
    if (SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, w * 4, kFormat, argb, w * 4) != 0) {
        // Dropping the half-made pixels leaves only the failure in outcome_.
        pixels_ = {};
        outcome_ = Result<void>::failure(std::string("cannot convert a made picture: ") + SDL_GetError());
        return;
    }
    if (device_->software) {
        texels_ = {reinterpret_cast<const uint32_t*>(argb), w * 4, w, h};
        findShape(argb, w * 4);
        return;
    }
    texture_ = SDL_CreateTexture(device_->renderer, kFormat, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!texture_) {
        outcome_ = Result<void>::failure(std::string("cannot make a texture: ") + SDL_GetError());
        return;
    }
    SDL_UpdateTexture(texture_, nullptr, argb, w * 4);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
}

SdlTexture::~SdlTexture() {
    if (pixels_ || texture_ || !variants_.empty()) beforePixelsGo();
    if (texture_) SDL_DestroyTexture(texture_);
}

void SdlTexture::beforePixelsGo() const {
    if (device_->beforePixelsGo) device_->beforePixelsGo();
}

// On the software renderer the pixels go straight into their block; elsewhere they are staged and
// uploaded at the finish.
bool SdlTexture::beginDecode() {
    // A picture already begun is refused, so one listed twice is not set up again under the
    // threads decoding it.
    if (!pending() || begun_) return false;
    begun_ = true;
    nextPart_.store(0);
    partsLeft_.store(parts());
    done_.store(false);
    targetPitch_ = width() * 4;
    const size_t bytes = size_t(width()) * size_t(height()) * 4;
    if (device_->software) {
        pixels_ = PixelMemory(bytes);
        target_ = pixels_.data();
        texels_ = {reinterpret_cast<const uint32_t*>(target_), targetPitch_, width(), height()};
    } else {
        staging_.resize(bytes);
        target_ = staging_.data();
    }
    if (!target_) {
        // The message waits for finishDecode to put it into outcome_. Parts run without a target
        // decode nothing but still count down, so a waiting decode() wakes.
        error_ = "no memory for its pixels";
        return false;
    }
    return true;
}

void SdlTexture::decode() {
    // The calling thread takes parts too, then waits for those other threads have claimed but not
    // completed.
    while (decodePart()) {
    }
    done_.wait(false, std::memory_order_acquire);
}

// The thread that does the last part finishes the picture: every other part's pixels are there by then.
bool SdlTexture::decodePart() {
    // The counter hands each part number to one thread only. Relaxed order is enough here, since
    // partsLeft_ and done_ order the pixel writes.
    const int part = nextPart_.fetch_add(1, std::memory_order_relaxed);
    if (part >= parts()) return false;
    if (target_) parts_->decode(part, target_, targetPitch_);
    // fetch_sub returns the count before the subtraction, so 1 marks the last part. With three
    // parts the threads see 3, 2 and 1, and only the one that sees 1 goes on to finish.
    if (partsLeft_.fetch_sub(1, std::memory_order_acq_rel) != 1) return true;
    if (target_) {
        auto decoded = parts_->finish(target_, targetPitch_);
        decoded_ = decoded.ok();
        error_ = decoded.error();
        if (decoded_ && device_->software) findShape(target_, targetPitch_);
    }
    // Stored after decoded_, error_ and the shape, so that whoever sees true with acquire order
    // sees those as well.
    done_.store(true, std::memory_order_release);
    done_.notify_all();
    return true;
}

Result<void> SdlTexture::finishDecode() {
    begun_ = false;
    if (decoded_ && !device_->software) {
        texture_ = SDL_CreateTexture(device_->renderer, kFormat, SDL_TEXTUREACCESS_STATIC, width(), height());
        if (texture_) {
            SDL_UpdateTexture(texture_, nullptr, staging_.data(), targetPitch_);
            // Opaque pictures (JPEG) blend too, so that a node's opacity fades them.
            SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        } else {
            error_ = SDL_GetError();
        }
    }
    target_ = nullptr;
    // Swapping with an empty temporary gives the memory back, which clear() need not do.
    std::vector<uint8_t>().swap(staging_);
    parts_.reset();
    std::string().swap(bytes_);
    // Two failures meet here: the decoding itself, or SDL refusing the texture afterwards.
    if (!decoded_ || (!device_->software && !texture_)) {
        if (pixels_) beforePixelsGo();
        pixels_ = {};
        texels_ = {};
        outcome_ = Result<void>::failure("not a readable PNG or JPEG picture: " + path_ + " (" + error_ + ")");
        return outcome_;
    }
    return Result<void>::success();
}

SDL_Texture* SdlTexture::sdl() {
    // texels_ is set as soon as decoding begins, so begun_ keeps a half-decoded picture from being
    // copied. The copy is made once and then reused.
    if (!texture_ && texels_.pixels && !begun_) {
        texture_ = SDL_CreateTexture(device_->renderer, kFormat, SDL_TEXTUREACCESS_STREAMING, width(), height());
        if (!texture_) return nullptr;
        SDL_UpdateTexture(texture_, nullptr, texels_.pixels, texels_.pitch);
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    }
    return texture_;
}

void SdlTexture::findShape(const uint8_t* pixels, int pitch) {
    findClearInterior(pixels, pitch);
    opaque_ = true;
    for (int y = 0; y < height() && opaque_; ++y) {
        const uint8_t* row = pixels + size_t(y) * size_t(pitch);
        uint8_t all = 255;
        // The AND stays 255 only if every alpha in the row is 255; a single 254 clears a bit. The
        // outer loop stops at the first row that fails.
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
    // The search starts from the centre pixel alone, so a picture with anything visible there gets
    // no clear block, however empty the rest is.
    if (row(cy)[cx * 4 + 3] != 0) return;
    int x0 = cx, x1 = cx + 1;
    while (x0 > 0 && row(cy)[(x0 - 1) * 4 + 3] == 0) --x0;
    while (x1 < w && row(cy)[x1 * 4 + 3] == 0) ++x1;
    int y0 = cy, y1 = cy + 1;
    while (y0 > 0 && clearRow(row(y0 - 1), x0, x1)) --y0;
    while (y1 < h && clearRow(row(y1), x0, x1)) ++y1;
    // For a 200 x 100 picture, a 100 x 50 block gives 5000 * 4 = 20000, not less than 20000, and
    // is kept; 100 x 49 gives 19600 and is dropped.
    if (long(x1 - x0) * long(y1 - y0) * 4 < long(w) * long(h)) return;
    clear_ = {x0, y0, x1 - x0, y1 - y0};
}

// A copy is made only for a colour seen in two successive frames. First drawn in frame 10, it is
// just noted and empty texels are returned; drawn again in frame 11, it gets its copy. A second
// draw within frame 10 makes none.
Texels SdlTexture::fadedFor(SDL_Color color, uint64_t frame) {
    const Uint32 key = packed(color);
    // Other colours go once they miss a whole frame: one last drawn in frame 10 stays through 11
    // and is dropped in 12. The colour asked for is spared, so its copy can be reused after a gap.
    auto stale = [&](const Variant& v) { return v.color != key && v.lastFrame + 1 < frame; };
    if (std::any_of(variants_.begin(), variants_.end(), stale)) beforePixelsGo();
    std::erase_if(variants_, stale);
    auto it = std::find_if(variants_.begin(), variants_.end(), [&](const Variant& v) { return v.color == key; });
    if (it == variants_.end()) {
        const size_t bytes = size_t(width()) * size_t(height()) * 4;
        // A 64 x 64 picture takes 16384 bytes, so 128 copies fit; a 16 x 16 one would allow 2048
        // and is held to 256, while a 512 x 512 one would allow 2 and is raised to 4.
        if (variants_.size() >= std::clamp(kVariantBytes / std::max<size_t>(bytes, 1), kMinVariants, kMaxVariants)) {
            auto oldest = std::min_element(variants_.begin(), variants_.end(),
                                           [](const Variant& a, const Variant& b) { return a.lastFrame < b.lastFrame; });
            // The frame being drawn may still read every copy it was handed.
            if (oldest->lastFrame == frame) return {};
            beforePixelsGo();
            variants_.erase(oldest);
        }
        variants_.push_back({key, frame, {}, {}});
        return {};
    }
    if (!it->faded && it->lastFrame + 1 == frame) makeFaded(*it, color);
    it->lastFrame = frame;
    return it->texels;
}

// The same arithmetic as SDL's modulating blitter applies per pixel: each channel times its factor,
// divided by 255.
void SdlTexture::makeFaded(Variant& variant, SDL_Color color) const {
    if (!texels_.pixels) return;
    variant.faded = PixelMemory(size_t(width()) * size_t(height()) * 4);
    // Without memory the variant's texels stay empty, and the copy is tried again if the colour is
    // drawn in the next frame.
    if (!variant.faded) return;
    for (int y = 0; y < height(); ++y) {
        const auto* in = reinterpret_cast<const uint8_t*>(texels_.row(y));
        uint8_t* out = variant.faded.data() + size_t(y) * size_t(width()) * 4;
        for (int x = 0; x < width() * 4; x += 4) {
            // Bytes lie in the order blue, green, red, alpha. The division rounds down: 200 * 128
            // / 255 gives 100. Colour is not multiplied by alpha, so the copy keeps straight
            // alpha.
            out[x + 0] = uint8_t(in[x + 0] * color.b / 255);
            out[x + 1] = uint8_t(in[x + 1] * color.g / 255);
            out[x + 2] = uint8_t(in[x + 2] * color.r / 255);
            out[x + 3] = uint8_t(in[x + 3] * color.a / 255);
        }
    }
    variant.texels = {reinterpret_cast<const uint32_t*>(variant.faded.data()), width() * 4, width(), height()};
}

}  // namespace eng
