#pragma once
// Blocks of a megabyte and more (pixel buffers) straight from the kernel, in transparent huge pages
// where it gives them: first touching fresh memory costs a fault every 4 KiB page, and with several
// decode threads faulting at once that, not decoding, is most of what a full-screen picture costs.
#include <cstddef>

namespace eng {

constexpr size_t kBigBlock = size_t(1) << 20;

// BYTES of zeroed memory, or null if the kernel has none; blocks below kBigBlock are malloc's.
void* allocateBig(size_t bytes);
// Gives back a block allocateBig returned for BYTES.
void freeBig(void* block, size_t bytes);

}  // namespace eng
