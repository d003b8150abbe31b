#include "engine/render/sdl/Pictures.h"

#include "engine/base/BigBlocks.h"
#include "engine/base/Parallel.h"
#include "engine/render/sdl/PngPacking.h"

#include <jpeglib.h>
#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace eng {

namespace {

// The layout's bytes in memory on a little-endian machine: blue, green, red, alpha.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "ARGB8888 is read and written as BGRA bytes");

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// One row of filtered bytes (after its filter byte) made whole again; PREVIOUS is the row above, whole,
// or null for the first row (all zeros). BPP bytes a pixel. The first pixel has nothing on its left,
// so it is done apart and the loops that follow need no test.
template <size_t BPP>
bool unfilter(int filter, uint8_t* row, const uint8_t* previous, const uint8_t* zeros, size_t length) {
    const uint8_t* up = previous ? previous : zeros;
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (size_t i = BPP; i < length; ++i) row[i] = uint8_t(row[i] + row[i - BPP]);
        return true;
    case 2:
        for (size_t i = 0; i < length; ++i) row[i] = uint8_t(row[i] + up[i]);
        return true;
    case 3:
        for (size_t i = 0; i < BPP; ++i) row[i] = uint8_t(row[i] + (up[i] >> 1));
        for (size_t i = BPP; i < length; ++i) row[i] = uint8_t(row[i] + ((row[i - BPP] + up[i]) >> 1));
        return true;
    case 4:
        for (size_t i = 0; i < BPP; ++i) row[i] = uint8_t(row[i] + up[i]);
        for (size_t i = BPP; i < length; ++i) {
            const int a = row[i - BPP], b = up[i], c = up[i - BPP];
            const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
            row[i] = uint8_t(row[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
        }
        return true;
    default:
        return false;
    }
}

// A whole row in the renderer's layout: red and blue swapped, opaque where the picture has no alpha.
void toBgra(const uint8_t* in, uint8_t* out, int width, size_t channels) {
    if (channels == 4) {
        for (int x = 0; x < width; ++x) {
            uint32_t v;
            std::memcpy(&v, in + 4 * x, 4);
            v = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
            std::memcpy(out + 4 * x, &v, 4);
        }
        return;
    }
    for (int x = 0; x < width; ++x) {
        out[4 * x + 0] = in[3 * x + 2];
        out[4 * x + 1] = in[3 * x + 1];
        out[4 * x + 2] = in[3 * x + 0];
        out[4 * x + 3] = 255;
    }
}

// What decoding needs of a PNG's chunks.
struct PngLayout {
    size_t channels = 0;  // 3 or 4 for the pictures our tools make (8-bit RGB or RGBA, not interlaced,
                          // no transparent colour), 0 for any other kind
    std::vector<std::pair<const uint8_t*, size_t>> data;  // the IDAT chunks' bodies
    const uint8_t* bands = nullptr;                      // the flSH chunk's body
    size_t bandsSize = 0;
};

PngLayout layoutOf(const std::string& bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t size = bytes.size();
    PngLayout layout;
    for (size_t at = 8; at + 12 <= size;) {
        const uint32_t length = be32(data + at);
        const uint8_t* type = data + at + 4;
        const uint8_t* body = data + at + 8;
        if (length > size - at - 12) break;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (length < 13 || body[8] != 8 || (body[9] != 2 && body[9] != 6) || body[12] != 0) return {};
            layout.channels = body[9] == 6 ? 4 : 3;
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            return {};
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            layout.data.emplace_back(body, length);
        } else if (std::memcmp(type, "flSH", 4) == 0) {
            layout.bands = body;
            layout.bandsSize = length;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        at += 12 + length;
    }
    return layout;
}

// Rows of filtered bytes (each its filter byte, then STRIDE - 1 bytes) made whole again and written in
// the renderer's layout to OUT, rows PITCH bytes apart. ABOVE is the whole row before the first, or
// null when there is none (it is all zeros).
bool unfilterRows(uint8_t* raw, size_t stride, int rows, const uint8_t* above, size_t channels, int width,
                  uint8_t* out, int pitch) {
    const std::vector<uint8_t> zeros(stride);
    for (int y = 0; y < rows; ++y) {
        uint8_t* row = raw + size_t(y) * stride;
        const uint8_t* up = y > 0 ? row - stride + 1 : above;
        bool known = channels == 4 ? unfilter<4>(row[0], row + 1, up, zeros.data(), stride - 1)
                                   : unfilter<3>(row[0], row + 1, up, zeros.data(), stride - 1);
        if (!known) return false;
        toBgra(row + 1, out + size_t(y) * size_t(pitch), width, channels);
    }
    return true;
}

// The pictures our tools make, inflated in one go and unfiltered row by row straight into the target.
// Nothing for any other kind of PNG, which libpng then reads.
std::optional<Result<void>> decodePlainPng(const std::string& bytes, int width, int height, uint8_t* pixels,
                                           int pitch) {
    const PngLayout layout = layoutOf(bytes);
    if (layout.channels == 0) return std::nullopt;
    std::vector<uint8_t> compressed;
    compressed.reserve(bytes.size());
    for (const auto& [body, length] : layout.data) compressed.insert(compressed.end(), body, body + length);
    const size_t channels = layout.channels;
    const size_t stride = 1 + size_t(width) * channels;
    const size_t rawSize = stride * size_t(height);
    std::unique_ptr<uint8_t[], std::function<void(uint8_t*)>> raw(
        static_cast<uint8_t*>(allocateBig(rawSize)), [rawSize](uint8_t* block) { freeBig(block, rawSize); });
    if (!raw) {
        return Result<void>::failure("no memory to inflate it into");
    }
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    size_t got = 0;
    if (!inflater || libdeflate_zlib_decompress(inflater.get(), compressed.data(), compressed.size(), raw.get(),
                                                rawSize, &got) != LIBDEFLATE_SUCCESS ||
        got != rawSize) {
        return Result<void>::failure("its pixel data is cut short or damaged");
    }
    if (!unfilterRows(raw.get(), stride, height, nullptr, channels, width, pixels, pitch))
        return Result<void>::failure("a row has an unknown filter");
    return Result<void>::success();
}

Result<void> decodePng(const std::string& bytes, int width, int height, uint8_t* pixels, int pitch) {
    if (auto plain = decodePlainPng(bytes, width, height, pixels, pitch)) return *plain;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return Result<void>::failure(image.message);
    }
    if (int(image.width) != width || int(image.height) != height) {
        png_image_free(&image);
        return Result<void>::failure("its size changed");
    }
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_finish_read(&image, nullptr, pixels, pitch, nullptr)) {
        return Result<void>::failure(image.message);
    }
    return Result<void>::success();
}

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf failed;
    char message[JMSG_LENGTH_MAX];
};

// Everything the decoder holds lives in DECODER, so jumping out of it leaks nothing.
Result<void> decodeJpeg(const std::string& bytes, int width, int height, uint8_t* pixels, int pitch) {
    jpeg_decompress_struct decoder{};
    JpegErrors errors{};
    decoder.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = [](j_common_ptr info) {
        auto* own = reinterpret_cast<JpegErrors*>(info->err);
        own->manager.format_message(info, own->message);
        std::longjmp(own->failed, 1);
    };
    if (setjmp(errors.failed)) {
        jpeg_destroy_decompress(&decoder);
        return Result<void>::failure(errors.message);
    }
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&decoder, TRUE);
    decoder.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&decoder);
    if (int(decoder.output_width) != width || int(decoder.output_height) != height) {
        jpeg_destroy_decompress(&decoder);
        return Result<void>::failure("its size changed");
    }
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = pixels + size_t(decoder.output_scanline) * size_t(pitch);
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    return Result<void>::success();
}

}  // namespace

namespace {

Result<void> decodeWhole(const std::string& bytes, int width, int height, uint8_t* pixels, int pitch) {
    static const char kPng[] = "\x89PNG";
    if (bytes.compare(0, 4, kPng, 4) == 0) return decodePng(bytes, width, height, pixels, pitch);
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8)
        return decodeJpeg(bytes, width, height, pixels, pitch);
    return Result<void>::failure("neither PNG nor JPEG");
}

// A decode thread's own inflater and buffers, kept from band to band.
struct BandScratch {
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater{
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor};
    std::vector<uint8_t> packed, raw;
};

BandScratch& bandScratch() {
    thread_local BandScratch scratch;
    return scratch;
}

// A deflate block that is the last and holds nothing, in whole bytes: after a band's bytes (which end
// on the byte boundary a flush leaves) it ends the band's stream.
constexpr uint8_t kLastEmptyBlock[] = {0x03, 0x00};

}  // namespace

Result<void> decodePicture(const std::string& bytes, int width, int height, uint8_t* pixels, int pitch) {
    PictureParts parts(bytes, width, height);
    for (int i = 0; i < parts.count(); ++i) parts.decode(i, pixels, pitch);
    return parts.finish(pixels, pitch);
}

// Bands only where the list is sound: one stream in one chunk, a band for every step of rows, each
// starting after the one before and before the checksum. Else the picture is one part.
PictureParts::PictureParts(const std::string& bytes, int width, int height)
    : bytes_(bytes), width_(width), height_(height) {
    if (bytes.compare(0, 4, "\x89PNG", 4) != 0 || width <= 0 || height <= 0) return;
    const PngLayout layout = layoutOf(bytes);
    if (layout.channels == 0 || layout.data.size() != 1 || layout.bandsSize < 8 || layout.bandsSize % 4 != 0) return;
    const uint8_t* stream = layout.data[0].first;
    const size_t streamSize = layout.data[0].second;
    const uint32_t rowsEach = be32(layout.bands);
    const size_t bands = layout.bandsSize / 4;
    if (rowsEach == 0 || (size_t(height) + rowsEach - 1) / rowsEach != bands || streamSize < 6) return;
    // A zlib header for deflate without a preset dictionary.
    if ((stream[0] & 0x0F) != 8 || (stream[0] << 8 | stream[1]) % 31 != 0 || (stream[1] & 0x20)) return;
    std::vector<uint32_t> starts{2};
    for (size_t i = 1; i < bands; ++i) {
        const uint32_t start = be32(layout.bands + 4 * i);
        if (start <= starts.back() || start >= streamSize - 4) return;
        starts.push_back(start);
    }
    count_ = int(bands);
    channels_ = layout.channels;
    rowsEach_ = int(rowsEach);
    stream_ = stream;
    streamSize_ = streamSize;
    starts_ = std::move(starts);
    checks_.assign(bands, 0);
    failed_.assign(bands, 0);
}

void PictureParts::decode(int i, uint8_t* pixels, int pitch) {
    if (starts_.empty()) {
        auto whole = decodeWhole(bytes_, width_, height_, pixels, pitch);
        error_ = whole.error();
        return;
    }
    decodeBand(i, pixels, pitch);
}

// The band's bytes, ended as a stream of their own, inflated into the thread's buffer: its first row
// filtered without the row above, since a band stands alone.
void PictureParts::decodeBand(int i, uint8_t* pixels, int pitch) {
    BandScratch& scratch = bandScratch();
    const bool last = i + 1 == count_;
    const size_t from = starts_[size_t(i)], to = last ? streamSize_ - 4 : starts_[size_t(i) + 1];
    scratch.packed.assign(stream_ + from, stream_ + to);
    if (!last) scratch.packed.insert(scratch.packed.end(), std::begin(kLastEmptyBlock), std::end(kLastEmptyBlock));
    const int top = i * rowsEach_, rows = std::min(rowsEach_, height_ - top);
    const size_t stride = 1 + size_t(width_) * channels_, rawSize = stride * size_t(rows);
    if (scratch.raw.size() < rawSize) scratch.raw.resize(rawSize);
    size_t used = 0, got = 0;
    const bool whole = scratch.inflater &&
                       libdeflate_deflate_decompress_ex(scratch.inflater.get(), scratch.packed.data(), scratch.packed.size(),
                                                        scratch.raw.data(), rawSize, &used, &got) == LIBDEFLATE_SUCCESS &&
                       used == scratch.packed.size() && got == rawSize;
    const uint8_t filter = scratch.raw[0];
    if (!whole || filter > 1 ||
        !unfilterRows(scratch.raw.data(), stride, rows, nullptr, channels_, width_, pixels + size_t(top) * size_t(pitch),
                      pitch)) {
        failed_[size_t(i)] = 1;
        return;
    }
    checks_[size_t(i)] = libdeflate_adler32(1, scratch.raw.data(), rawSize);
}

Result<void> PictureParts::finish(uint8_t* pixels, int pitch) {
    if (starts_.empty()) return error_.empty() ? Result<void>::success() : Result<void>::failure(error_);
    if (std::find(failed_.begin(), failed_.end(), 1) != failed_.end()) return decodeWhole(bytes_, width_, height_, pixels, pitch);
    const size_t stride = 1 + size_t(width_) * channels_;
    uint32_t check = checks_[0];
    for (int i = 1; i < count_; ++i)
        check = adler32Joined(check, checks_[size_t(i)], stride * size_t(std::min(rowsEach_, height_ - i * rowsEach_)));
    if (check != be32(stream_ + streamSize_ - 4)) return Result<void>::failure("its pixel data is cut short or damaged");
    return Result<void>::success();
}

}  // namespace eng
