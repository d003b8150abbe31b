#include "engine/base/BigBlocks.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace eng {

namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

size_t pages(size_t bytes) { return (bytes + 4095) & ~size_t(4095); }

}  // namespace

// Placed on a huge-page boundary, so that every whole 2 MiB inside the block can be a huge page; the
// tail below one stays in small pages, so a block never holds more than it was asked for.
void* allocateBig(size_t bytes) {
    if (bytes < kBigBlock) return std::calloc(1, bytes);
    const size_t length = pages(bytes);
    void* raw = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const uintptr_t from = uintptr_t(raw), start = (from + kHugePage - 1) & ~(kHugePage - 1);
    if (start > from) ::munmap(raw, start - from);
    const uintptr_t end = start + length, rawEnd = from + length + kHugePage;
    if (rawEnd > end) ::munmap(reinterpret_cast<void*>(end), rawEnd - end);
    ::madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(start);
}

void freeBig(void* block, size_t bytes) {
    if (!block) return;
    if (bytes < kBigBlock)
        std::free(block);
    else
        ::munmap(block, pages(bytes));
}

}  // namespace eng
