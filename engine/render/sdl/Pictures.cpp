#include "engine/render/sdl/Pictures.h"

#include "engine/base/BigBlocks.h"
#include "engine/base/Parallel.h"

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

// The pictures our tools make: 8-bit RGB or RGBA, not interlaced, no transparent colour. Inflated in
// one go and unfiltered row by row straight into the target. Nothing for any other kind of PNG, which
// libpng then reads.
std::optional<Result<void>> decodePlainPng(const std::string& bytes, int width, int height, uint8_t* pixels,
                                           int pitch) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t size = bytes.size();
    size_t channels = 0;
    std::vector<uint8_t> compressed;
    for (size_t at = 8; at + 12 <= size;) {
        const uint32_t length = be32(data + at);
        const uint8_t* type = data + at + 4;
        const uint8_t* body = data + at + 8;
        if (length > size - at - 12) break;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (length < 13 || body[8] != 8 || (body[9] != 2 && body[9] != 6) || body[12] != 0) return std::nullopt;
            channels = body[9] == 6 ? 4 : 3;
            compressed.reserve(size);
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            return std::nullopt;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            compressed.insert(compressed.end(), body, body + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        at += 12 + length;
    }
    if (channels == 0) return std::nullopt;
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
    const std::vector<uint8_t> zeros(stride);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = raw.get() + size_t(y) * stride;
        const uint8_t* above = y > 0 ? row - stride + 1 : nullptr;
        bool known = channels == 4 ? unfilter<4>(row[0], row + 1, above, zeros.data(), stride - 1)
                                   : unfilter<3>(row[0], row + 1, above, zeros.data(), stride - 1);
        if (!known) {
            return Result<void>::failure("a row has an unknown filter");
        }
        toBgra(row + 1, pixels + size_t(y) * size_t(pitch), width, channels);
    }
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

Result<void> decodePicture(const std::string& bytes, int width, int height, uint8_t* pixels, int pitch) {
    static const char kPng[] = "\x89PNG";
    if (bytes.compare(0, 4, kPng, 4) == 0) return decodePng(bytes, width, height, pixels, pitch);
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8)
        return decodeJpeg(bytes, width, height, pixels, pitch);
    return Result<void>::failure("neither PNG nor JPEG");
}

}  // namespace eng
