#include "engine/render/sdl/PngPacking.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace eng {

// The layout's bytes in memory on a little-endian machine: blue, green, red, alpha.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "ARGB8888 is read and written as BGRA bytes");

// Two pixels at a time.
PngRows pngRowsOf(int width, int height, const uint8_t* pixels, int pitch) {
    uint64_t alpha = ~uint64_t(0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + size_t(y) * size_t(pitch);
        int x = 0;
        for (uint64_t two; x + 2 <= width; x += 2) {
            std::memcpy(&two, row + size_t(x) * 4, 8);
            alpha &= two;
        }
        if (x < width) {
            uint32_t bgra;
            std::memcpy(&bgra, row + size_t(x) * 4, 4);
            alpha &= bgra | 0xFFFFFFFF00000000u;
        }
    }
    const uint64_t opaque = 0xFF000000FF000000u;
    return {width, height, (alpha & opaque) == opaque ? 3 : 4};
}

namespace {

// A pixel's bytes turned round: its red, green and blue (and alpha) in the order a PNG holds them.
uint32_t toRgb0(uint32_t bgra) { return __builtin_bswap32(bgra) >> 8; }
uint32_t toRgba(uint32_t bgra) { return (bgra & 0xFF00FF00u) | (bgra >> 16 & 0xFFu) | (bgra & 0xFFu) << 16; }

// Three channels: each pixel stored as four bytes, the fourth overwritten by the next pixel; the last
// one as three, so nothing past the row is touched. Four: two pixels at a time. The width is a local
// so that the stores, which may alias anything, do not make the loop read it again; IN and ROW never
// overlap.
void toPngRow(int width, int channels, const uint8_t* __restrict in, uint8_t* __restrict row) {
    *row++ = 0;
    uint32_t bgra;
    if (width == 0) return;
    if (channels == 3) {
        for (int x = 0; x + 1 < width; ++x, in += 4, row += 3) {
            std::memcpy(&bgra, in, 4);
            const uint32_t rgb = toRgb0(bgra);
            std::memcpy(row, &rgb, 4);
        }
        std::memcpy(&bgra, in, 4);
        const uint32_t rgb = toRgb0(bgra);
        std::memcpy(row, &rgb, 3);
        return;
    }
    int x = 0;
    for (; x + 2 <= width; x += 2) {
        uint64_t two;
        std::memcpy(&two, in + 4 * x, 8);
        two = (two & 0xFF00FF00FF00FF00u) | (two >> 16 & 0x000000FF000000FFu) | (two & 0x000000FF000000FFu) << 16;
        std::memcpy(row + 4 * x, &two, 8);
    }
    if (x < width) {
        std::memcpy(&bgra, in + 4 * x, 4);
        const uint32_t rgba = toRgba(bgra);
        std::memcpy(row + 4 * x, &rgba, 4);
    }
}

}  // namespace

void toPngRows(const PngRows& layout, const uint8_t* pixels, int pitch, uint8_t* rows) {
    for (int y = 0; y < layout.height; ++y)
        toPngRow(layout.width, layout.channels, pixels + size_t(y) * size_t(pitch), rows + size_t(y) * layout.stride());
}

namespace {

// --- deflate with the fixed codes (RFC 1951, 3.2.6) -------------------------------------------------

constexpr size_t kLongestMatch = 258;
constexpr size_t kFarthestMatch = 32768;
// Input a block covers: small enough that a noisy band of the picture is stored on its own, large
// enough that the blocks' own bits do not count.
constexpr size_t kBlockBytes = 16384;

// A code and the number of bits it takes, in the order they are written (least significant first).
struct Code {
    uint32_t bits = 0;
    uint32_t length = 0;
};

uint32_t reversed(uint32_t code, uint32_t length) {
    uint32_t out = 0;
    for (uint32_t i = 0; i < length; ++i) out |= (code >> i & 1u) << (length - 1 - i);
    return out;
}

Code fixedLiteral(uint32_t symbol) {
    if (symbol < 144) return {reversed(0x30 + symbol, 8), 8};
    if (symbol < 256) return {reversed(0x190 + symbol - 144, 9), 9};
    if (symbol < 280) return {reversed(symbol - 256, 7), 7};
    return {reversed(0xC0 + symbol - 280, 8), 8};
}

constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistanceBase = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                                    33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2, 3,  3,  4,  4,  5,  5,  6,
                                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Every literal's code, and every match length's code with its extra bits, worked out once.
struct FixedCodes {
    std::array<Code, 256> literal;
    std::array<Code, kLongestMatch + 1> length;
    Code endOfBlock;

    FixedCodes() {
        for (uint32_t v = 0; v < 256; ++v) literal[v] = fixedLiteral(v);
        endOfBlock = fixedLiteral(256);
        for (uint32_t n = 3; n <= kLongestMatch; ++n) {
            size_t i = kLengthBase.size() - 1;
            while (kLengthBase[i] > n) --i;
            const Code code = fixedLiteral(257 + uint32_t(i));
            length[n] = {code.bits | (n - kLengthBase[i]) << code.length, code.length + kLengthExtra[i]};
        }
    }

    static Code distance(size_t d) {
        size_t i = kDistanceBase.size() - 1;
        while (kDistanceBase[i] > d) --i;
        return {reversed(uint32_t(i), 5) | uint32_t(d - kDistanceBase[i]) << 5, 5u + kDistanceExtra[i]};
    }
};

const FixedCodes& fixedCodes() {
    static const FixedCodes codes;
    return codes;
}

// Bits gathered least significant first and written out four bytes at a time.
class BitWriter {
public:
    explicit BitWriter(uint8_t* out) : out_(out) {}
    // LENGTH at most 32.
    void put(uint32_t bits, uint32_t length) {
        buffer_ |= uint64_t(bits) << count_;
        count_ += length;
        if (count_ >= 32) {
            const uint32_t word = uint32_t(buffer_);
            std::memcpy(out_, &word, 4);
            out_ += 4;
            buffer_ >>= 32;
            count_ -= 32;
        }
    }
    void put(Code code) { put(code.bits, code.length); }
    // Up to the next byte boundary with zero bits.
    void align() {
        for (; count_ > 0; count_ = count_ > 8 ? count_ - 8 : 0, buffer_ >>= 8) *out_++ = uint8_t(buffer_);
    }
    void bytes(const uint8_t* data, size_t length) {
        std::memcpy(out_, data, length);
        out_ += length;
    }
    // Bits written so far, from OUT given at construction.
    size_t bitsFrom(const uint8_t* start) const { return size_t(out_ - start) * 8 + count_; }
    uint8_t* end() const { return out_; }

private:
    uint8_t* out_;
    uint64_t buffer_ = 0;
    uint32_t count_ = 0;
};

// How many bytes from AT equal those DISTANCE before, up to MOST.
// Inlined: it is most of the time packing takes, and mostly a compare or two.
[[gnu::always_inline]] inline size_t matchLength(const uint8_t* data, size_t at, size_t distance, size_t most) {
    const uint8_t* a = data + at;
    const uint8_t* b = a - distance;
    size_t n = 0;
    for (; n + 8 <= most; n += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y) return n + size_t(__builtin_ctzll(x ^ y) / 8);
    }
    while (n < most && a[n] == b[n]) ++n;
    return n;
}

void storedBlock(BitWriter& bits, const uint8_t* data, size_t length, bool final) {
    bits.put(final ? 1u : 0u, 3);
    bits.align();
    const uint16_t len = uint16_t(length), inverse = uint16_t(~len);
    const uint8_t header[4] = {uint8_t(len), uint8_t(len >> 8), uint8_t(inverse), uint8_t(inverse >> 8)};
    bits.bytes(header, 4);
    if (length > 0) bits.bytes(data, length);
}

// One block of DATA[BEGIN, END) with the fixed codes.
void fixedBlock(BitWriter& bits, const uint8_t* data, size_t begin, size_t end, size_t step, size_t stride,
                bool final) {
    const FixedCodes& codes = fixedCodes();
    const Code left = FixedCodes::distance(step);
    const bool reachesUp = stride <= kFarthestMatch;
    const Code up = reachesUp ? FixedCodes::distance(stride) : Code{};
    bits.put(final ? 3u : 2u, 3);
    for (size_t at = begin; at < end;) {
        const size_t most = std::min(kLongestMatch, end - at);
        const size_t byLeft = at >= step ? matchLength(data, at, step, most) : 0;
        // The pixel above costs ten bits more a match, so it is taken only when it reaches further.
        const size_t byUp = reachesUp && at >= stride && byLeft < most ? matchLength(data, at, stride, most) : 0;
        if (byUp > byLeft && byUp >= 4) {
            const Code length = codes.length[byUp];
            bits.put(length.bits | up.bits << length.length, length.length + up.length);
            at += byUp;
        } else if (byLeft >= 3) {
            const Code length = codes.length[byLeft];
            bits.put(length.bits | left.bits << length.length, length.length + left.length);
            at += byLeft;
        } else {
            bits.put(codes.literal[data[at]]);
            ++at;
        }
    }
    bits.put(codes.endOfBlock);
}

}  // namespace

size_t deflateBound(size_t bytes) {
    // Stored at worst: five bytes a block, with the end's empty block and the bits left over; and room
    // for a block to come out a ninth larger before it is stored instead.
    return bytes + 5 * (bytes / kBlockBytes + 2) + kBlockBytes / 8 + 16;
}

// A block is packed with the fixed codes, and written again stored over what it wrote if that is
// smaller.
size_t deflateRuns(const uint8_t* data, size_t begin, size_t end, size_t step, size_t stride, bool final,
                   uint8_t* out) {
    BitWriter bits(out);
    if (begin == end && final) {
        bits.put(3u, 3);
        bits.put(fixedCodes().endOfBlock);
    }
    for (size_t block = begin; block < end; block += kBlockBytes) {
        const size_t blockEnd = std::min(end, block + kBlockBytes);
        const bool last = final && blockEnd == end;
        const BitWriter before = bits;
        fixedBlock(bits, data, block, blockEnd, step, stride, last);
        const size_t fixedBits = bits.bitsFrom(out) - before.bitsFrom(out);
        if (fixedBits > 3 + 7 + 32 + 8 * (blockEnd - block)) {
            bits = before;
            storedBlock(bits, data + block, blockEnd - block, last);
        }
    }
    if (!final) storedBlock(bits, nullptr, 0, false);
    bits.align();
    return size_t(bits.end() - out);
}

uint32_t adler32Joined(uint32_t first, uint32_t second, size_t secondLength) {
    constexpr uint32_t kBase = 65521;
    const uint32_t rest = uint32_t(secondLength % kBase);
    uint32_t sum1 = first & 0xFFFF;
    uint32_t sum2 = uint32_t((uint64_t(rest) * sum1) % kBase);
    sum1 += (second & 0xFFFF) + kBase - 1;
    sum2 += (first >> 16) + (second >> 16) + kBase - rest;
    if (sum1 >= kBase) sum1 -= kBase;
    if (sum1 >= kBase) sum1 -= kBase;
    if (sum2 >= 2 * kBase) sum2 -= 2 * kBase;
    if (sum2 >= kBase) sum2 -= kBase;
    return sum1 | sum2 << 16;
}

namespace {

constexpr size_t kPngFrame = 8 + 25 + 12 + 12 + 2 + 4;  // signature, IHDR, IDAT's frame, IEND, zlib's

uint8_t* putBe32(uint8_t* out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) *out++ = uint8_t(v >> shift);
    return out;
}

// A chunk whose LENGTH bytes of data are already in place after its length and type.
uint8_t* closeChunk(uint8_t* chunk, size_t length) {
    putBe32(chunk, uint32_t(length));
    return putBe32(chunk + 8 + length, libdeflate_crc32(0, chunk + 4, length + 4));
}

}  // namespace

size_t pngBound(const PngRows& layout) { return kPngFrame + kMostPngPieces * deflateBound(0) + deflateBound(layout.size()); }

size_t encodePng(const PngRows& layout, const uint8_t* rows, uint8_t* out, size_t pieces, const PieceRunner& run) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::memcpy(out, kSignature, 8);
    uint8_t* chunk = out + 8;
    std::memcpy(chunk + 4, "IHDR", 4);
    uint8_t* header = putBe32(putBe32(chunk + 8, uint32_t(layout.width)), uint32_t(layout.height));
    const uint8_t rest[5] = {8, uint8_t(layout.channels == 3 ? 2 : 6), 0, 0, 0};  // 8 bits a channel, RGB(A)
    std::memcpy(header, rest, 5);
    chunk = closeChunk(chunk, 13);

    uint8_t* idat = chunk;
    std::memcpy(idat + 4, "IDAT", 4);
    uint8_t* stream = idat + 8;
    stream[0] = 0x78, stream[1] = 0x01;  // deflate, 32 KiB window, no dictionary
    uint8_t* packed = stream + 2;

    const size_t stride = layout.stride(), step = size_t(layout.channels);
    pieces = std::clamp<size_t>(pieces, 1, std::min<size_t>(kMostPngPieces, std::max(layout.height, 1)));
    struct Piece {
        size_t begin, end, room, packed;
        uint32_t adler;
    };
    // Each piece packs into a room of its own, then they are moved together.
    std::vector<Piece> parts(pieces);
    for (size_t i = 0, room = 0; i < pieces; ++i) {
        Piece& part = parts[i];
        part = {size_t(layout.height) * i / pieces * stride, size_t(layout.height) * (i + 1) / pieces * stride, room, 0, 1};
        room += deflateBound(part.end - part.begin);
    }
    auto pack = [&](size_t i) {
        Piece& part = parts[i];
        part.packed = deflateRuns(rows, part.begin, part.end, step, stride, i + 1 == pieces, packed + part.room);
        part.adler = libdeflate_adler32(1, rows + part.begin, part.end - part.begin);
    };
    if (pieces > 1 && run)
        run(pieces, pack);
    else
        for (size_t i = 0; i < pieces; ++i) pack(i);
    uint8_t* at = packed + parts[0].packed;
    uint32_t adler = parts[0].adler;
    for (size_t i = 1; i < pieces; ++i) {
        std::memmove(at, packed + parts[i].room, parts[i].packed);
        at += parts[i].packed;
        adler = adler32Joined(adler, parts[i].adler, parts[i].end - parts[i].begin);
    }
    at = putBe32(at, adler);
    chunk = closeChunk(idat, size_t(at - stream));
    std::memcpy(chunk + 4, "IEND", 4);
    chunk = closeChunk(chunk, 0);
    return size_t(chunk - out);
}

}  // namespace eng
