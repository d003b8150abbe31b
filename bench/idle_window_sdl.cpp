// The plain side of idle CPU in a window: a 960 x 640 SDL window drawing a frame of the game
// (bench/frame_file.h) 30 times a second on SDL's software renderer, the renderer the game's window
// uses where GL is emulated, until it is closed.
//
//     idle_window_sdl FRAME
#include <SDL.h>

#include <vector>

#include "bench/frame_file.h"

int main(int argc, char** argv) {
    if (argc != 2 || SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("idle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 640, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    std::vector<bench::PlainOp> ops;
    if (!renderer || !bench::readOps(renderer, argv[1], &ops)) return 1;
    for (;;) {
        Uint32 start = SDL_GetTicks();
        for (SDL_Event event; SDL_PollEvent(&event);)
            if (event.type == SDL_QUIT) return 0;
        bench::drawOps(renderer, ops);
        SDL_RenderPresent(renderer);
        Uint32 spent = SDL_GetTicks() - start;
        if (spent < 33) SDL_Delay(33 - spent);
    }
}
