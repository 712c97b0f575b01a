#pragma once
// Drawing sorted items with an SDL_Renderer (the window's, or a software one on a surface),
// and the run's picture store that sprite textures are made from. Engine-internal.
#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"

namespace pw {
class Camera;
}

namespace pw::render {

// Pictures kept for the run. storePicture takes the surface (converted to RGBA32); -1 on failure.
int storePicture(SDL_Surface* s);
SDL_Surface* picture(int id);
int pictureCount();

struct Poly;
struct Frame;
struct TexMap;

class Painter {
public:
    explicit Painter(SDL_Renderer* r) : r_(r) {}
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears to black, draws every camera's view in ascending depth, then the overlay items.
    void drawScreen(const DrawList& sorted, int width, int height);
    // Textures are remade on demand (the device was reset, or the pictures changed).
    void dropTextures();

    struct Projector;

private:
    struct TextTexture {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
    };
    void drawItem(const DrawItem& it, const Projector& p, const SDL_Rect& baseClip);
    void drawQuad(const DrawItem& it, const Projector& p);
    void drawText(const DrawItem& it, const Projector& p);
    void drawLine(const DrawItem& it, const Projector& p);
    void shape(const Poly& poly, const Frame& f, SDL_Texture* tex, const TexMap& tm, SDL_Color col);
    void geometry(SDL_Texture* tex);  // draws verts_/idx_
    SDL_Texture* pictureTexture(int id);
    // Text in `ink` (white for text tinted when drawn); cached by text, size, wrap width and ink.
    const TextTexture* textTexture(const std::string& text, int px, int wrap, SDL_Color ink = {255, 255, 255, 255});

    SDL_Renderer* r_;
    int w_ = 0, h_ = 0;
    std::vector<SDL_Texture*> pictures_;
    std::unordered_map<std::string, TextTexture> texts_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> idx_;
};

}  // namespace pw::render
