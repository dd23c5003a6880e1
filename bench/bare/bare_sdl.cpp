// The floor of the start-up benchmark: the least a program must do to show
// a frame, and nothing else linked in. It opens a window (argument
// "window") or an offscreen software surface, clears it, presents once and
// prints "ok".
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    constexpr int kW = 1136, kH = 640;
    const bool window = argc > 1 && std::strcmp(argv[1], "window") == 0;
    SDL_Renderer* r = nullptr;
    if (window) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return 1;
        SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW, kH,
                                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!w)
            return 1;
        r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!r)
            r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    } else {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
        r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    }
    if (!r)
        return 1;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    std::puts("ok");
    std::fflush(stdout);
    return 0;
}
