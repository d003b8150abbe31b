// The plain side of start-up, drawing one frame as the game does headless (SDL's software renderer on a
// 960 x 640 surface), then exiting:
//
//     first_frame_sdl              the smallest such program: a clear and a rectangle
//     first_frame_sdl FRAME        the game's own first frame (bench/frame_file.h), its pictures read
//                                  and decoded by SDL_image
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <vector>

#include "bench/frame_file.h"

int main(int argc, char** argv) {
    if (argc > 2 || SDL_Init(0) != 0) return 1;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::vector<bench::PlainOp> ops;
    if (argc == 2) {
        if (!bench::readOps(renderer, argv[1], &ops)) return 1;
        bench::drawOps(renderer, ops);
    } else {
        SDL_SetRenderDrawColor(renderer, 250, 220, 230, 255);
        SDL_RenderClear(renderer);
        SDL_Rect box{100, 100, 200, 100};
        SDL_SetRenderDrawColor(renderer, 120, 200, 90, 255);
        SDL_RenderFillRect(renderer, &box);
    }
    SDL_RenderFlush(renderer);
    // Timed to this line, as the game is.
    std::puts("first frame");
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_Quit();
    return 0;
}
