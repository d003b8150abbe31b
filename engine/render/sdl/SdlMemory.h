#pragma once
// SDL's allocations of a megabyte and more (surfaces, textures on the software renderer) taken as big
// blocks (engine/base/BigBlocks.h). Safe to call at any time and more than once: blocks SDL took before
// are still given back to the allocator they came from.
namespace eng {

void useBigBlocksInSdl();

}  // namespace eng
