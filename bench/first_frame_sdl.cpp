// The plain side of start-up: the smallest SDL program that draws one frame, as the game does headless
// (SDL's software renderer on a 960 x 640 surface), then exits.
#include <SDL.h>

#include <cstdio>

int main() {
    if (SDL_Init(0) != 0) return 1;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawColor(renderer, 250, 220, 230, 255);
    SDL_RenderClear(renderer);
    SDL_Rect box{100, 100, 200, 100};
    SDL_SetRenderDrawColor(renderer, 120, 200, 90, 255);
    SDL_RenderFillRect(renderer, &box);
    SDL_RenderFlush(renderer);
    // Timed to this line, as the game is.
    std::puts("first frame");
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_Quit();
    return 0;
}
