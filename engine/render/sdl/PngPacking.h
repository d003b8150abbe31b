#pragma once
// Frames written as PNG: the renderer's pixels (ARGB8888, straight alpha) turned into a PNG's rows and
// packed by a deflate made for the game's pictures.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace eng {

// A PNG's rows, stored unfiltered: each a 0 and then its pixels' red, green, blue and (unless every
// pixel is opaque) alpha. Flat art packs about as small so, and it is the cheapest form to make.
struct PngRows {
    int width = 0, height = 0;
    int channels = 4;  // 3 when every pixel is opaque
    size_t stride() const { return size_t(width) * size_t(channels) + 1; }
    size_t size() const { return stride() * size_t(height); }
};
// How the rows of WIDTH x HEIGHT ARGB8888 pixels (rows PITCH bytes apart) are laid out.
PngRows pngRowsOf(int width, int height, const uint8_t* pixels, int pitch);
// The pixels (rows PITCH bytes apart) as LAYOUT's rows into ROWS, of LAYOUT.size() bytes.
void toPngRows(const PngRows& layout, const uint8_t* pixels, int pitch, uint8_t* rows);

// Raw deflate of DATA[BEGIN, END), the bytes before BEGIN being already known to the reader (matches
// may reach back into them). Cartoon frames are mostly runs of one colour and rows like the one above,
// so the only matches looked for are STEP bytes back (the pixel on the left) and STRIDE bytes back (the
// pixel above), found by comparing, without hashing, and written with deflate's fixed codes; a block
// that would come out larger so is stored. The last block is marked final if FINAL, else an empty
// stored block follows it so the output ends on a byte boundary and another piece can follow it. OUT
// must hold deflateBound(END - BEGIN) bytes; returns the bytes written.
size_t deflateRuns(const uint8_t* data, size_t begin, size_t end, size_t step, size_t stride, bool final,
                   uint8_t* out);
size_t deflateBound(size_t bytes);

// The Adler-32 of two pieces one after the other, from theirs and the second's length.
uint32_t adler32Joined(uint32_t first, uint32_t second, size_t secondLength);

// Where a PNG of ROWS goes: OUT, of pngBound(layout) bytes, for up to kMostPngPieces pieces.
constexpr unsigned kMostPngPieces = 16;
size_t pngBound(const PngRows& layout);
// Runs WORK(i) for every piece i below COUNT, at once where it can (the caller's threads).
using PieceRunner = std::function<void(size_t count, const std::function<void(size_t)>& work)>;
// The PNG file of ROWS, as toPngRows made them, into OUT; its size. Packed in PIECES strips of
// rows at once through RUN when there is more than one: the pieces' raw deflate joined into one
// stream, their checksums into one.
size_t encodePng(const PngRows& layout, const uint8_t* rows, uint8_t* out, size_t pieces = 1,
                 const PieceRunner& run = nullptr);

}  // namespace eng
