// Compares PNG pictures pixel by pixel: for each pair A B, the number of pixels that differ and the
// largest difference of one channel.
//
//     picture_diff A.png B.png [A2.png B2.png ...]
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The width and height stay in *image after the pixels are read, and main compares them before it
// walks the buffers.
bool readRgba(const char* path, png_image* image, std::vector<unsigned char>* pixels) {
    *image = png_image{};
    image->version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(image, path)) return false;
    // Set between the two reads: libpng then converts any PNG to four bytes a pixel, and
    // PNG_IMAGE_SIZE depends on this format.
    image->format = PNG_FORMAT_RGBA;
    pixels->resize(PNG_IMAGE_SIZE(*image));
    return png_image_finish_read(image, nullptr, pixels->data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    // argc counts the program name, so whole pairs make it odd: A B A2 gives 4 and is refused.
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: picture_diff A.png B.png [A2.png B2.png ...]\n");
        return 2;
    }
    // Becomes 1 when a pair can't be compared; differing pixels leave it 0.
    int status = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        png_image a, b;
        std::vector<unsigned char> pa, pb;
        if (!readRgba(argv[i], &a, &pa) || !readRgba(argv[i + 1], &b, &pb)) {
            std::printf("%s %s unreadable\n", argv[i], argv[i + 1]);
            status = 1;
            continue;
        }
        // The loop below indexes pb by pa's size, so both must match.
        if (a.width != b.width || a.height != b.height) {
            std::printf("%s %s sizes differ\n", argv[i], argv[i + 1]);
            status = 1;
            continue;
        }
        long differing = 0;
        int largest = 0;
        for (size_t p = 0; p < pa.size(); p += 4) {
            int most = 0;
            for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(int(pa[p + c]) - int(pb[p + c])));
            // A pixel counts once however many channels differ: channel differences 0, 5, 2, 0 add
            // 1 here and offer 5 to largest.
            differing += most > 0;
            largest = std::max(largest, most);
        }
        std::printf("%s %s %ld %d\n", argv[i], argv[i + 1], differing, largest);
    }
    return status;
}
