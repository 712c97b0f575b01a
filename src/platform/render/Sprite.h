#pragma once
// Sprites are assets: named pictures from assets/sprites/ (or a labelled placeholder
// where no picture exists), owned by the library for the whole run. Game code holds
// `const Sprite*`; null means no sprite. Scene data names a sprite by its name.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace pw {

struct Sprite {
    std::string name;
    Vec2 size{100, 100};        // pixels
    Vec2 pivot{0.5f, 0.5f};     // normalised
    float pixelsPerUnit = 100;
    bool placeholder = true;    // no picture file: drawn as a labelled box of a colour from the name
    Color placeholderColor{};
    int textureId = -1;         // renderer-side picture (RenderSystem::addPicture), -1 for placeholders
    std::string file;           // the picture's path (a .png, .jpg or .svg), empty for placeholders

    // Size in world units at the sprite's pixels per unit.
    Vec2 worldSize() const { return pixelsPerUnit > 0 ? size / pixelsPerUnit : Vec2{}; }
};

class SpriteLibrary {
public:
    // A sprite by name: loaded once from assets/sprites/NAME.png (or .jpg, .jpeg, or a drawing
    // NAME.svg rasterised at the declared size); a placeholder (one warning) when no file exists or
    // the file is broken. Never null for a non-empty name; null for "".
    // An optional sprites.json beside the pictures gives per-sprite "size", "pivot" and "pixelsPerUnit".
    static const Sprite* get(const std::string& name);
    // The picture file NAME would load from in the current folder; empty when there is none
    // or the name is not a file name. Loads nothing.
    static std::string pictureFile(const std::string& name);
    struct Declared {
        std::string name;
        bool stillToDraw = false;  // "placeholder": true, the art is yet to come
    };
    // The names sprites.json declares in the current folder, sorted by name.
    static std::vector<Declared> declared();
    // The canvas an SVG drawing declares (its viewBox size, else width and height); false when
    // the file cannot be read or says neither.
    static bool svgCanvas(const std::string& svgFile, Vec2& size);
    // Placeholder boxes the painter drew, by sprite name, since the last clear: how much art is missing.
    static void notePlaceholderDrawn(const Sprite& s);
    static const std::map<std::string, int>& placeholderDraws();
    // The sprite if it was already asked for or added; null otherwise (loads nothing, logs nothing).
    static const Sprite* find(const std::string& name);
    // A sprite made at run time (screenshots, downloaded icons); replaces one of the same name.
    // textureId comes from RenderSystem::addPicture; -1 makes a placeholder of that size.
    static const Sprite* add(const std::string& name, Vec2 size, int textureId);
    // Where pictures are read from; empty goes back to <assets>/sprites. Earlier sprites stay valid.
    static void setRoot(const std::string& spritesDir);
    static std::string root();
    static Color colorFromName(const std::string& name);
    // Forgets every name and the placeholder tally (engine reset); sprites handed out earlier stay
    // valid, as sprites are never freed.
    static void clear();
};

}  // namespace pw
