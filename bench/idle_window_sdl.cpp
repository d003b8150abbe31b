// The plain side of idle CPU in a window: a 960 x 640 SDL window drawing one picture 30 times a second
// on SDL's default renderer, until it is closed.
//
//     idle_window_sdl PICTURE.png
#include <SDL.h>
#include <SDL_image.h>

int main(int argc, char** argv) {
    if (argc != 2 || SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
    SDL_Window* window = SDL_CreateWindow("idle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 640, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_Texture* picture = IMG_LoadTexture(renderer, argv[1]);
    if (!window || !renderer || !picture) return 1;
    for (;;) {
        Uint32 start = SDL_GetTicks();
        for (SDL_Event event; SDL_PollEvent(&event);)
            if (event.type == SDL_QUIT) return 0;
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        Uint32 spent = SDL_GetTicks() - start;
        if (spent < 33) SDL_Delay(33 - spent);
    }
}
