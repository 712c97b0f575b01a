/*
 * Finds sprites by name, loading their pictures from a folder or falling back to a coloured
 * placeholder. SpriteLibrary::get tries the name table, then the settings in sprites.json, then a
 * picture file, whose pixels it reuses if they were stored earlier. For any non-empty name the
 * result goes through keep(), which owns it and records it, so the work and any warning are not
 * repeated until clear() or setRoot() empties the table. All of them share one Library.
 */
#include "platform/render/Sprite.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "platform/core/AssetPath.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Painter.h"

namespace pw {

namespace fs = std::filesystem;

namespace {

// One entry of sprites.json. A value that failed its check may still be stored here, so size,
// pivot, ppu and color count only when their flag is set.
struct Meta {
    bool hasSize = false, hasPivot = false, hasPpu = false, hasColor = false;
    bool placeholder = false;  // drawn as a labelled box on purpose: no picture expected
    Vec2 size, pivot;
    float ppu = 100;
    Color color{};
};

struct Library {
    std::string root;  // empty: <assets>/sprites
    std::unordered_map<std::string, Sprite*> byName;
    std::map<std::string, int> placeholderDraws;
    std::vector<std::unique_ptr<Sprite>> all;  // never freed: pointers stay valid for the run
    // Pictures by file, size and change time: a name looked up again after a reset reuses its
    // picture instead of rasterising and keeping another copy.
    std::unordered_map<std::string, std::pair<int, Vec2>> pictures;
    // Holds the entries of one folder only, the one named in metaRoot.
    std::unordered_map<std::string, Meta> meta;
    std::vector<std::string> declaredOrder;  // sprites.json's names, sorted as read
    std::string metaRoot;
    bool metaLoaded = false;
};

Library& lib() {
    static Library* l = new Library();  // outlives statics that may still hold sprites at exit
    return *l;
}

std::string currentRoot() {
    Library& l = lib();
    if (!l.root.empty()) return l.root;
    std::string assets = Engine::get().scenes().assetsRoot();
#ifdef PW_ASSETS_DIR
    // Stands in only when the engine has no assets root; a folder given to setRoot has already won
    // above.
    if (assets.empty()) assets = PW_ASSETS_DIR;
#endif
    return (fs::path(assets) / "sprites").string();
}

// NaN fails too, as do zero and negative sides.
bool finitePositive(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y) && v.x > 0 && v.y > 0; }

// ok covers only the shape, two numbers in an array; callers check the range themselves. On
// failure the result is a default Vec2.
Vec2 readVec2(const nlohmann::json& j, bool& ok) {
    ok = j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number();
    return ok ? Vec2{j[0].get<float>(), j[1].get<float>()} : Vec2{};
}

// sprites.json: {"NAME": {"size": [w, h], "pivot": [x, y], "pixelsPerUnit": 100,
//                          "placeholder": true, "color": [r, g, b]}, ...}
// "placeholder" declares art still to come: the labelled box is drawn without a warning
// when no picture exists; "color" (0..1) picks the box's colour instead of one from the name.
const Meta* metaFor(const std::string& name, const std::string& root) {
    Library& l = lib();
    // The file is read once per folder. Reading again clears the map, so a Meta pointer returned
    // earlier must not be kept across a change of root or a reset.
    if (!l.metaLoaded || l.metaRoot != root) {
        // Set before the read, so a missing or broken file is not tried, and warned about, again
        // for every sprite.
        l.metaLoaded = true;
        l.metaRoot = root;
        l.meta.clear();
        l.declaredOrder.clear();
        const fs::path file = fs::path(root) / "sprites.json";
        std::error_code ec;
        if (fs::exists(file, ec)) {
            try {
                std::ifstream in(file);
                auto j = nlohmann::json::parse(in);
                // Caught below, so a file of the wrong shape gets the same warning as one that
                // does not parse.
                if (!j.is_object()) throw std::runtime_error("expected an object of sprite names");
                for (auto it = j.begin(); it != j.end(); ++it) {
                    // Such an entry leaves no trace: it is also missing from declaredOrder.
                    if (!it.value().is_object()) continue;
                    Meta m;
                    const auto& v = it.value();
                    bool ok = false;
                    if (v.contains("size")) {
                        m.size = readVec2(v["size"], ok);
                        m.hasSize = ok && finitePositive(m.size);
                    }
                    if (v.contains("pivot")) {
                        m.pivot = readVec2(v["pivot"], ok);
                        m.hasPivot = ok && std::isfinite(m.pivot.x) && std::isfinite(m.pivot.y);
                    }
                    if (v.contains("pixelsPerUnit") && v["pixelsPerUnit"].is_number()) {
                        m.ppu = v["pixelsPerUnit"].get<float>();
                        m.hasPpu = std::isfinite(m.ppu) && m.ppu > 0;
                    }
                    if (v.contains("placeholder") && v["placeholder"].is_boolean())
                        m.placeholder = v["placeholder"].get<bool>();
                    bool colorOk = true;
                    if (v.contains("color")) {
                        const auto& c = v["color"];
                        // Three or four finite numbers are needed; the loop stops at the first bad
                        // one. The values are not clamped to 0..1.
                        colorOk = c.is_array() && (c.size() == 3 || c.size() == 4);
                        for (size_t i = 0; colorOk && i < c.size(); ++i)
                            colorOk = c[i].is_number() && std::isfinite(c[i].get<float>());
                        if (colorOk) {
                            m.color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                                       c.size() == 4 ? c[3].get<float>() : 1.0f};
                            m.hasColor = true;
                        }
                    }
                    // One warning covers the whole entry. Only the bad fields fall back to
                    // defaults; the good ones are still used and the entry is stored below.
                    if ((v.contains("size") && !m.hasSize) || (v.contains("pivot") && !m.hasPivot) ||
                        (v.contains("pixelsPerUnit") && !m.hasPpu) || !colorOk ||
                        (v.contains("placeholder") && !v["placeholder"].is_boolean()))
                        Log::warning(file.string() + ": sprite \"" + it.key() + "\" has a bad size, pivot, pixelsPerUnit, color or placeholder; defaults used");
                    l.meta[it.key()] = m;
                    l.declaredOrder.push_back(it.key());
                }
            } catch (const std::exception& e) {
                Log::warning(file.string() + " cannot be read (" + e.what() + "); sprite defaults used");
            }
        }
    }
    auto it = l.meta.find(name);
    return it == l.meta.end() ? nullptr : &it->second;
}

bool isSvg(const std::string& file) { return fs::path(file).extension() == ".svg"; }

// Pictures win over drawings of the same name: a picture is a deliberate export.
std::string fileIn(const std::string& root, const std::string& name) {
    // A rejected name never becomes part of a path. The result is empty, as for a missing file, so
    // get() tests the name again to word its warning.
    if (!isAssetName(name)) return {};
    // The order decides between files of one name: with both a .png and a .svg present, the .png
    // is taken.
    for (const char* ext : {".png", ".jpg", ".jpeg", ".svg"}) {
        fs::path p = fs::path(root) / (name + ext);
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

// A drawing rasterised at its declared size (its own canvas when sprites.json gives none), so
// it is drawn one pixel for one at the reference resolution. `size` is the sprite's size.
SDL_Surface* loadDrawing(const std::string& file, const std::string& name, const Meta* meta, Vec2& size) {
    Vec2 canvas;
    const bool hasCanvas = SpriteLibrary::svgCanvas(file, canvas);
    if (meta && meta->hasSize) size = meta->size;
    else if (hasCanvas) size = canvas;
    else size = {100, 100};
    // Pixels are whole and at least 1 a side, while size keeps its fraction: 64.4 x 0.3 is
    // rasterised at 64 x 1, but the sprite stays 64.4 x 0.3.
    const int w = std::max(1, int(std::lround(size.x))), h = std::max(1, int(std::lround(size.y)));
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // SDL_image keeps a little memory for good when it is given text with no drawing in it.
    if (text.find("<svg") == std::string::npos) {
        // get() builds its warning from SDL_GetError, so the reason has to be put there.
        SDL_SetError("no <svg> element");
        return nullptr;  // the caller says why
    }
    // The stream reads straight from text without copying it, so text must outlive the load.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
    if (!rw) return nullptr;
    SDL_Surface* surf = IMG_LoadSizedSVG_RW(rw, w, h);
    // The SVG loader leaves the stream open. Closing it before the test below covers both success
    // and failure.
    SDL_RWclose(rw);
    if (!surf) return nullptr;
    // The shapes are compared by cross-multiplying, with 1% of slack. A 100x50 canvas at size
    // 200x200 differs by 10000 against a limit of 200 and warns; at 200x101 it differs by 100
    // against 101 and does not.
    if (!hasCanvas)
        Log::warning("Sprite \"" + name + "\": the drawing declares no canvas (viewBox); drawn at " +
                     std::to_string(w) + "x" + std::to_string(h));
    // The rasteriser fits a canvas of another shape instead of stretching it, leaving a bare strip.
    else if (std::fabs(canvas.x * size.y - canvas.y * size.x) > 0.01f * canvas.x * size.y)
        Log::warning("Sprite \"" + name + "\": the drawing's canvas is " + std::to_string(int(canvas.x)) + "x" +
                     std::to_string(int(canvas.y)) + " but its size is " + std::to_string(w) + "x" +
                     std::to_string(h) + "; fitted, not stretched");
    return surf;
}

// Takes ownership and makes this the sprite its name finds. An earlier sprite of that name stays
// in all, so pointers to it remain valid but go on showing the old picture.
Sprite* keep(std::unique_ptr<Sprite> s) {
    Library& l = lib();
    Sprite* raw = s.get();
    l.all.push_back(std::move(s));
    l.byName[raw->name] = raw;
    return raw;
}

}  // namespace

// The colour depends on the name alone, so a placeholder looks the same in every run.
Color SpriteLibrary::colorFromName(const std::string& name) {
    // FNV-1a, then a bright, fairly saturated hue so placeholders are told apart at a glance.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // Hue, saturation and brightness draw on different parts of the hash, so names with a similar
    // hue can still differ in the other two.
    const float hue = float(h % 360u);
    const float sat = 0.45f + float((h >> 9) % 30u) / 100.0f;  // 0.45..0.74
    const float val = 0.80f + float((h >> 17) % 15u) / 100.0f; // 0.80..0.94
    const float c = val * sat;
    const float hp = hue / 60.0f;
    // Usual HSV to RGB conversion: c is the strongest channel, x the middle one, and m lifts all
    // three. Hue 90, sat 0.5, val 0.9 gives c 0.45, hp 1.5, x 0.225 and m 0.45, so case 1 returns
    // (0.675, 0.9, 0.45).
    const float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    switch (int(hp)) {
        case 0: r = c; g = x; break;
        case 1: r = x; g = c; break;
        case 2: g = c; b = x; break;
        case 3: g = x; b = c; break;
        case 4: r = x; b = c; break;
        default: r = c; b = x; break;
    }
    const float m = val - c;
    return {r + m, g + m, b + m, 1.0f};
}

// Looks only at sprites already made; it never touches the disk.
const Sprite* SpriteLibrary::find(const std::string& name) {
    auto& m = lib().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

const Sprite* SpriteLibrary::get(const std::string& name) {
    if (name.empty()) return nullptr;
    // Placeholders are found here too, so a picture file added later is not noticed until the
    // table is emptied.
    if (const Sprite* s = find(name)) return s;

    const std::string root = currentRoot();
    auto s = std::make_unique<Sprite>();
    s->name = name;
    s->placeholderColor = colorFromName(name);
    const Meta* meta = metaFor(name, root);
    // Pivot and pixels per unit apply to pictures and placeholders alike. The declared size does
    // not: it sets the size of drawings and placeholders, but a bitmap keeps its own.
    if (meta && meta->hasPivot) s->pivot = meta->pivot;
    if (meta && meta->hasPpu) s->pixelsPerUnit = meta->ppu;

    std::string problem;
    const std::string file = fileIn(root, name);
    if (!isAssetName(name)) problem = "its name is not a file name";
    if (!file.empty()) {
        std::error_code ec;
        const auto stamp = fs::last_write_time(file, ec).time_since_epoch().count();
        // Part of the key because a drawing is rasterised at this size: the same file declared
        // 64x64 and later 128x128 needs two pictures.
        const Vec2 declared = meta && meta->hasSize ? meta->size : Vec2{};
        const std::string key = file + "\n" + std::to_string(stamp) + "\n" + std::to_string(fs::file_size(file, ec)) +
                                "\n" + std::to_string(declared.x) + "x" + std::to_string(declared.y);
        // The remembered id counts only while the renderer still has that picture; otherwise the
        // file is loaded again.
        if (auto it = lib().pictures.find(key); it != lib().pictures.end() && render::picture(it->second.first)) {
            s->size = it->second.second;
            s->placeholder = false;
            s->textureId = it->second.first;
            s->file = file;
            return keep(std::move(s));
        }
        Vec2 px;
        SDL_Surface* surf = isSvg(file) ? loadDrawing(file, name, meta, px) : IMG_Load(file.c_str());
        // loadDrawing has already set px for a drawing; a bitmap's size comes from its pixels.
        if (surf && !isSvg(file)) px = {float(surf->w), float(surf->h)};
        if (surf && surf->w > 0 && surf->h > 0) {
            int id = render::storePicture(surf);
            if (id >= 0) {
                // Remembered only after the picture is stored, so a failed load is never reused.
                lib().pictures[key] = {id, px};
                s->size = px;
                s->placeholder = false;
                s->textureId = id;
                s->file = file;
                return keep(std::move(s));
            }
            problem = "the picture could not be kept";
        } else {
            // A surface can arrive here with no pixels in it, and it still has to be freed.
            if (surf) SDL_FreeSurface(surf);
            problem = std::string("the file ") + file + " cannot be read (" + SDL_GetError() + ")";
        }
    } else if (problem.empty()) {
        problem = "no picture in " + root;
    }
    // From here on the sprite is a placeholder, given the declared size and colour so that it
    // takes up the room the real art would.
    if (meta && meta->hasSize) s->size = meta->size;
    if (meta && meta->hasColor) s->placeholderColor = meta->color;
    // Silent only when the art is declared as still to come and no file exists. A file that is
    // there but cannot be loaded warns all the same.
    if (meta && meta->placeholder && file.empty() && isAssetName(name)) return keep(std::move(s));
    Log::warning("Sprite \"" + name + "\": " + problem + "; drawing a placeholder");
    return keep(std::move(s));
}

// Registers a sprite made in code, replacing what the name meant before for later lookups. A bad
// size is swapped for the default with a warning.
const Sprite* SpriteLibrary::add(const std::string& name, Vec2 size, int textureId) {
    if (name.empty()) {
        Log::warning("SpriteLibrary::add: a sprite needs a name; nothing added");
        return nullptr;
    }
    auto s = std::make_unique<Sprite>();
    s->name = name;
    s->placeholderColor = colorFromName(name);
    if (finitePositive(size)) s->size = size;
    else Log::warning("Sprite \"" + name + "\": bad size; 100x100 used");
    // An id the renderer does not know becomes -1, which turns the sprite into a placeholder.
    s->textureId = render::picture(textureId) ? textureId : -1;
    s->placeholder = s->textureId < 0;
    return keep(std::move(s));
}

// Only checks which file exists; nothing is loaded, and the result is empty when there is none.
std::string SpriteLibrary::pictureFile(const std::string& name) { return fileIn(currentRoot(), name); }

std::vector<SpriteLibrary::Declared> SpriteLibrary::declared() {
    const std::string root = currentRoot();
    metaFor("", root);  // reads sprites.json if this folder's is not read yet
    std::vector<Declared> out;
    Library& l = lib();
    // Every name in declaredOrder was put in meta at the same time, so the lookup adds no entry.
    for (const std::string& n : l.declaredOrder) out.push_back({n, l.meta[n].placeholder});
    return out;
}

// Reads the canvas from the first svg tag as plain text, without parsing the XML. size may be
// written even when the result is false, so callers must test the result first.
bool SpriteLibrary::svgCanvas(const std::string& svgFile, Vec2& size) {
    std::ifstream in(svgFile, std::ios::binary);
    if (!in) return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t open = text.find("<svg");
    if (open == std::string::npos) return false;
    const size_t close = text.find('>', open);
    // Cutting the text to the opening tag keeps the width or height of shapes inside the drawing
    // from being picked up.
    const std::string tag = text.substr(open, close == std::string::npos ? std::string::npos : close - open);
    // Attribute values as numbers; a unit suffix such as "px" ends the number.
    auto numbers = [&](const std::string& attr) {
        std::vector<float> v;
        size_t at = 0;
        while ((at = tag.find(attr + "=", at)) != std::string::npos) {
            if (at > 0 && !std::isspace(static_cast<unsigned char>(tag[at - 1]))) {  // "stroke-width=" is not "width="
                at += attr.size();
                continue;
            }
            at += attr.size() + 1;
            // An unquoted value counts as absent. The closing quote searched for below is of the
            // same kind as the opening one.
            if (at >= tag.size() || (tag[at] != '"' && tag[at] != '\'')) return v;
            const size_t end = tag.find(tag[at], at + 1);
            std::string value = tag.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
            // Commas may separate the numbers as well, so "0,0,64,32" reads the same as "0 0 64
            // 32".
            for (char& c : value)
                if (c == ',') c = ' ';
            std::istringstream words(value);
            float f;
            while (words >> f) {
                v.push_back(f);
                while (words.peek() != EOF && !std::isspace(words.peek())) words.get();
            }
            return v;
        }
        return v;
    };
    const std::vector<float> box = numbers("viewBox");
    // viewBox is min x, min y, width, height, so "0 0 64 32" gives 64x32. It wins over width and
    // height, which are used only without four numbers here.
    if (box.size() == 4) size = {box[2], box[3]};
    else {
        const std::vector<float> w = numbers("width"), h = numbers("height");
        if (w.size() != 1 || h.size() != 1) return false;
        size = {w[0], h[0]};
    }
    return finitePositive(size);
}

// Counted by name, so sprites that replaced one another under a name share a count.
void SpriteLibrary::notePlaceholderDrawn(const Sprite& s) { ++lib().placeholderDraws[s.name]; }

// This is the live map, not a copy: counts grow as drawing goes on, and clear() empties it.
const std::map<std::string, int>& SpriteLibrary::placeholderDraws() { return lib().placeholderDraws; }

// An empty string goes back to the sprites folder under the assets root. Sprites already handed
// out stay alive, and the draw counts are kept.
void SpriteLibrary::setRoot(const std::string& spritesDir) {
    Library& l = lib();
    l.root = spritesDir;
    l.byName.clear();  // a different folder: names mean other pictures now
    l.metaLoaded = false;
}

std::string SpriteLibrary::root() { return currentRoot(); }

// all and pictures are left alone on purpose: old pointers stay valid, and unchanged files are not
// loaded a second time.
void SpriteLibrary::clear() {
    Library& l = lib();
    l.byName.clear();
    l.root.clear();
    l.metaLoaded = false;
    l.placeholderDraws.clear();
}

}  // namespace pw
