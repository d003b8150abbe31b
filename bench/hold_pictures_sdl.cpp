// The plain side of a window playthrough's peak memory: a 960 x 640 window on SDL's software renderer
// (the game's where GL is emulated) holding every picture of the file given (one path a line) at once
// as a texture, drawing them in a few frames, then quitting; its peak is measured from outside.
//
//     hold_pictures_sdl PICTURES
#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2 || SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("hold", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 640, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) return 1;
    std::vector<SDL_Texture*> pictures;
    std::ifstream list(argv[1]);
    for (std::string path; std::getline(list, path);)
        if (SDL_Texture* t = IMG_LoadTexture(renderer, path.c_str())) pictures.push_back(t);
    for (int frame = 0; frame < 10; ++frame) {
        for (SDL_Event event; SDL_PollEvent(&event);) {}
        SDL_RenderClear(renderer);
        for (SDL_Texture* t : pictures) SDL_RenderCopy(renderer, t, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    return pictures.empty() ? 1 : 0;
}
