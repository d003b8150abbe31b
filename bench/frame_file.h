// A frame the engine drew, as plain SDL operations, and written to a file so that the plain programs
// (first_frame_sdl, idle_window_sdl, LÖVE's love/frame) draw exactly the same one. One line a call:
//
//   copy PATH SX SY SW SH TX TY TW TH DEGREES FLIP R G B A   a picture's source rectangle onto a target
//                                                            (pixels, turned about its centre)
//   geometry PATH|- N X Y U V R G B A ...                    N vertices of triangles, PATH - for flat colour
#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

struct PlainOp {
    std::string path;  // the picture's file, "" for flat colour
    SDL_Texture* texture = nullptr;  // what is drawn: the picture, or its faded copy
    SDL_Texture* picture = nullptr;  // the picture
    bool copy = false;
    SDL_Rect source{};
    SDL_FRect target{};
    double degrees = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};
    std::vector<SDL_Vertex> geometry;
};

inline bool white(SDL_Color c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }

// FROM (ARGB8888, streaming) with C multiplied in once, the plain path for a steady colour.
inline SDL_Texture* fadedCopy(SDL_Renderer* renderer, SDL_Texture* from, SDL_Color c) {
    int w = 0, h = 0;
    Uint32 format = 0;
    SDL_QueryTexture(from, &format, nullptr, &w, &h);
    void *in = nullptr, *out = nullptr;
    int inPitch = 0, outPitch = 0;
    SDL_Texture* faded = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!faded || SDL_LockTexture(from, nullptr, &in, &inPitch) != 0) return from;
    SDL_LockTexture(faded, nullptr, &out, &outPitch);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 4; x += 4) {
            auto* s = static_cast<uint8_t*>(in) + y * inPitch + x;
            auto* d = static_cast<uint8_t*>(out) + y * outPitch + x;
            d[0] = uint8_t(s[0] * c.b / 255), d[1] = uint8_t(s[1] * c.g / 255), d[2] = uint8_t(s[2] * c.r / 255);
            d[3] = uint8_t(s[3] * c.a / 255);
        }
    SDL_UnlockTexture(faded);
    SDL_UnlockTexture(from);
    SDL_SetTextureBlendMode(faded, SDL_BLENDMODE_BLEND);
    return faded;
}

inline void drawOps(SDL_Renderer* renderer, const std::vector<PlainOp>& ops) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const PlainOp& op : ops) {
        if (op.copy)
            SDL_RenderCopyExF(renderer, op.texture, &op.source, &op.target, op.degrees, nullptr, op.flip);
        else
            SDL_RenderGeometry(renderer, op.texture, op.geometry.data(), int(op.geometry.size()), nullptr, 0);
    }
}

inline bool writeOps(const std::vector<PlainOp>& ops, const std::string& file) {
    std::ofstream out(file);
    auto path = [](const PlainOp& op) { return op.path.empty() ? std::string("-") : op.path; };
    for (const PlainOp& op : ops) {
        const SDL_Color& c = op.color;
        if (op.copy) {
            out << "copy " << path(op) << " " << op.source.x << " " << op.source.y << " " << op.source.w << " "
                << op.source.h << " " << op.target.x << " " << op.target.y << " " << op.target.w << " " << op.target.h
                << " " << op.degrees << " " << int(op.flip) << " " << int(c.r) << " " << int(c.g) << " " << int(c.b)
                << " " << int(c.a) << "\n";
            continue;
        }
        out << "geometry " << path(op) << " " << op.geometry.size();
        for (const SDL_Vertex& v : op.geometry)
            out << " " << v.position.x << " " << v.position.y << " " << v.tex_coord.x << " " << v.tex_coord.y << " "
                << int(v.color.r) << " " << int(v.color.g) << " " << int(v.color.b) << " " << int(v.color.a);
        out << "\n";
    }
    return bool(out);
}

// The operations of FILE with their pictures loaded by IMG_Load (each once) and faded once where a copy
// has a colour; false if a line or a picture cannot be read.
inline bool readOps(SDL_Renderer* renderer, const std::string& file, std::vector<PlainOp>* ops) {
    std::ifstream in(file);
    std::map<std::string, SDL_Texture*> pictures;
    auto picture = [&](const std::string& path) -> SDL_Texture* {
        if (path == "-") return nullptr;
        auto it = pictures.find(path);
        if (it != pictures.end()) return it->second;
        SDL_Surface* surface = IMG_Load(path.c_str());
        SDL_Texture* t = nullptr;
        if (surface) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
            t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, argb->w, argb->h);
            SDL_UpdateTexture(t, nullptr, argb->pixels, argb->pitch);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(argb);
            SDL_FreeSurface(surface);
        }
        return pictures[path] = t;
    };
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind, path;
        words >> kind >> path;
        PlainOp op;
        op.path = path == "-" ? "" : path;
        op.texture = op.picture = picture(path);
        if (path != "-" && !op.texture) return false;
        int r, g, b, a;
        if (kind == "copy") {
            int flip = 0;
            op.copy = true;
            words >> op.source.x >> op.source.y >> op.source.w >> op.source.h >> op.target.x >> op.target.y >>
                op.target.w >> op.target.h >> op.degrees >> flip >> r >> g >> b >> a;
            op.flip = SDL_RendererFlip(flip);
            op.color = {Uint8(r), Uint8(g), Uint8(b), Uint8(a)};
            if (!white(op.color)) op.texture = fadedCopy(renderer, op.texture, op.color);
        } else if (kind == "geometry") {
            size_t n = 0;
            words >> n;
            for (size_t i = 0; i < n; ++i) {
                SDL_Vertex v;
                words >> v.position.x >> v.position.y >> v.tex_coord.x >> v.tex_coord.y >> r >> g >> b >> a;
                v.color = {Uint8(r), Uint8(g), Uint8(b), Uint8(a)};
                op.geometry.push_back(v);
            }
        } else {
            return false;
        }
        if (!words) return false;
        ops->push_back(std::move(op));
    }
    return true;
}

}  // namespace bench
