#include "engine/render/sdl/Pictures.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace eng {

namespace {

// The layout's bytes in memory on a little-endian machine: blue, green, red, alpha.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "ARGB8888 is read and written as BGRA bytes");

bool decodePng(const std::string& bytes, int width, int height, uint8_t* pixels, int pitch, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        *error = image.message;
        return false;
    }
    if (int(image.width) != width || int(image.height) != height) {
        png_image_free(&image);
        *error = "its size changed";
        return false;
    }
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_finish_read(&image, nullptr, pixels, pitch, nullptr)) {
        *error = image.message;
        return false;
    }
    return true;
}

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf failed;
    char message[JMSG_LENGTH_MAX];
};

// Everything the decoder holds lives in DECODER, so jumping out of it leaks nothing.
bool decodeJpeg(const std::string& bytes, int width, int height, uint8_t* pixels, int pitch, std::string* error) {
    jpeg_decompress_struct decoder{};
    JpegErrors errors{};
    decoder.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = [](j_common_ptr info) {
        auto* own = reinterpret_cast<JpegErrors*>(info->err);
        own->manager.format_message(info, own->message);
        std::longjmp(own->failed, 1);
    };
    if (setjmp(errors.failed)) {
        *error = errors.message;
        jpeg_destroy_decompress(&decoder);
        return false;
    }
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&decoder, TRUE);
    decoder.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&decoder);
    if (int(decoder.output_width) != width || int(decoder.output_height) != height) {
        jpeg_destroy_decompress(&decoder);
        *error = "its size changed";
        return false;
    }
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = pixels + size_t(decoder.output_scanline) * size_t(pitch);
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    return true;
}

}  // namespace

bool decodePicture(const std::string& bytes, int width, int height, uint8_t* pixels, int pitch, std::string* error) {
    static const char kPng[] = "\x89PNG";
    if (bytes.compare(0, 4, kPng, 4) == 0) return decodePng(bytes, width, height, pixels, pitch, error);
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8)
        return decodeJpeg(bytes, width, height, pixels, pitch, error);
    *error = "neither PNG nor JPEG";
    return false;
}

bool writePng(const std::string& path, int width, int height, const uint8_t* pixels, int pitch, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels, pitch, nullptr)) {
        *error = "cannot write " + path + ": " + image.message;
        return false;
    }
    return true;
}

}  // namespace eng
