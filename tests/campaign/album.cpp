// Keeps PHOTO in the album folder FOLDER COUNT times, as the game does with each photo it takes, so
// that the kill test can end it at any moment of a copy.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/system/PhotoAlbum.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: campaign-album PHOTO FOLDER COUNT\n");
        return 2;
    }
    const int count = std::atoi(argv[3]);
    for (int n = 0; n < count; ++n) {
        eng::Result<std::string> kept = eng::keepInAlbum(argv[1], argv[2], std::time(nullptr));
        if (!kept) {
            std::fprintf(stderr, "campaign-album: %s\n", kept.error().c_str());
            return 1;
        }
    }
    return 0;
}
