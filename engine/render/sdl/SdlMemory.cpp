#include "engine/render/sdl/SdlMemory.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "engine/base/BigBlocks.h"

namespace eng {

namespace {

SDL_malloc_func plainMalloc;
SDL_calloc_func plainCalloc;
SDL_realloc_func plainRealloc;
SDL_free_func plainFree;

// Big blocks start on a 2 MiB boundary; only such addresses are looked up.
constexpr uintptr_t kAlignment = uintptr_t(2) << 20;

struct BigOnes {
    std::mutex mutex;
    std::unordered_map<void*, size_t> sizes;
};

// Never destroyed: SDL may free blocks while the program's statics are being torn down.
BigOnes& bigOnes() {
    static auto* ones = new BigOnes;
    return *ones;
}

// The size of big block P, 0 if P is not one; FORGET takes it off the list.
size_t bigSize(void* p, bool forget) {
    if (uintptr_t(p) % kAlignment != 0) return 0;
    BigOnes& ones = bigOnes();
    std::lock_guard<std::mutex> lock(ones.mutex);
    auto it = ones.sizes.find(p);
    if (it == ones.sizes.end()) return 0;
    const size_t size = it->second;
    if (forget) ones.sizes.erase(it);
    return size;
}

void* sdlMalloc(size_t bytes) {
    if (bytes < kBigBlock) return plainMalloc(bytes);
    void* p = allocateBig(bytes);
    if (!p) return nullptr;
    BigOnes& ones = bigOnes();
    std::lock_guard<std::mutex> lock(ones.mutex);
    ones.sizes[p] = bytes;
    return p;
}

// Big blocks come zeroed from the kernel.
void* sdlCalloc(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    return count * size < kBigBlock ? plainCalloc(count, size) : sdlMalloc(count * size);
}

void sdlFree(void* p) {
    if (!p) return;
    if (size_t size = bigSize(p, true))
        freeBig(p, size);
    else
        plainFree(p);
}

void* sdlRealloc(void* p, size_t bytes) {
    if (!p) return sdlMalloc(bytes);
    const size_t old = bigSize(p, false);
    if (old == 0 && bytes < kBigBlock) return plainRealloc(p, bytes);
    void* moved = sdlMalloc(bytes);
    if (!moved) return nullptr;
    std::memcpy(moved, p, std::min(old ? old : malloc_usable_size(p), bytes));
    sdlFree(p);
    return moved;
}

}  // namespace

void useBigBlocksInSdl() {
    static std::once_flag once;
    std::call_once(once, [] {
        SDL_GetOriginalMemoryFunctions(&plainMalloc, &plainCalloc, &plainRealloc, &plainFree);
        SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree);
    });
}

// Big blocks are the kernel's fresh pages, which cost nothing until touched; smaller ones would be
// zeroed by calloc.
PixelMemory::PixelMemory(size_t bytes)
    : data_(static_cast<uint8_t*>(bytes >= kBigBlock ? allocateBig(bytes) : std::malloc(bytes))),
      bytes_(data_ ? bytes : 0) {}

PixelMemory::~PixelMemory() { freeBig(data_, bytes_); }

PixelMemory::PixelMemory(PixelMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

PixelMemory& PixelMemory::operator=(PixelMemory&& other) noexcept {
    if (this != &other) {
        freeBig(data_, bytes_);
        data_ = std::exchange(other.data_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

}  // namespace eng
