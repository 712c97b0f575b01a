#include "platform/render/Sprite.h"

#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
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
    std::vector<std::unique_ptr<Sprite>> all;  // never freed: pointers stay valid for the run
    std::unordered_map<std::string, Meta> meta;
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
    if (assets.empty()) assets = PW_ASSETS_DIR;
#endif
    return (fs::path(assets) / "sprites").string();
}

bool finitePositive(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y) && v.x > 0 && v.y > 0; }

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
    if (!l.metaLoaded || l.metaRoot != root) {
        l.metaLoaded = true;
        l.metaRoot = root;
        l.meta.clear();
        const fs::path file = fs::path(root) / "sprites.json";
        std::error_code ec;
        if (fs::exists(file, ec)) {
            try {
                std::ifstream in(file);
                auto j = nlohmann::json::parse(in);
                if (!j.is_object()) throw std::runtime_error("expected an object of sprite names");
                for (auto it = j.begin(); it != j.end(); ++it) {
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
                        colorOk = c.is_array() && (c.size() == 3 || c.size() == 4);
                        for (size_t i = 0; colorOk && i < c.size(); ++i)
                            colorOk = c[i].is_number() && std::isfinite(c[i].get<float>());
                        if (colorOk) {
                            m.color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                                       c.size() == 4 ? c[3].get<float>() : 1.0f};
                            m.hasColor = true;
                        }
                    }
                    if ((v.contains("size") && !m.hasSize) || (v.contains("pivot") && !m.hasPivot) ||
                        (v.contains("pixelsPerUnit") && !m.hasPpu) || !colorOk ||
                        (v.contains("placeholder") && !v["placeholder"].is_boolean()))
                        Log::warning(file.string() + ": sprite \"" + it.key() + "\" has a bad size, pivot, pixelsPerUnit, color or placeholder; defaults used");
                    l.meta[it.key()] = m;
                }
            } catch (const std::exception& e) {
                Log::warning(file.string() + " cannot be read (" + e.what() + "); sprite defaults used");
            }
        }
    }
    auto it = l.meta.find(name);
    return it == l.meta.end() ? nullptr : &it->second;
}

Sprite* keep(std::unique_ptr<Sprite> s) {
    Library& l = lib();
    Sprite* raw = s.get();
    l.all.push_back(std::move(s));
    l.byName[raw->name] = raw;
    return raw;
}

}  // namespace

Color SpriteLibrary::colorFromName(const std::string& name) {
    // FNV-1a, then a bright, fairly saturated hue so placeholders are told apart at a glance.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    const float hue = float(h % 360u);
    const float sat = 0.45f + float((h >> 9) % 30u) / 100.0f;  // 0.45..0.74
    const float val = 0.80f + float((h >> 17) % 15u) / 100.0f; // 0.80..0.94
    const float c = val * sat;
    const float hp = hue / 60.0f;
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

const Sprite* SpriteLibrary::find(const std::string& name) {
    auto& m = lib().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

const Sprite* SpriteLibrary::get(const std::string& name) {
    if (name.empty()) return nullptr;
    if (const Sprite* s = find(name)) return s;

    const std::string root = currentRoot();
    auto s = std::make_unique<Sprite>();
    s->name = name;
    s->placeholderColor = colorFromName(name);
    const Meta* meta = metaFor(name, root);
    if (meta && meta->hasPivot) s->pivot = meta->pivot;
    if (meta && meta->hasPpu) s->pixelsPerUnit = meta->ppu;

    std::string file, problem;
    if (isAssetName(name)) {
        for (const char* ext : {".png", ".jpg", ".jpeg"}) {
            fs::path p = fs::path(root) / (name + ext);
            std::error_code ec;
            if (fs::is_regular_file(p, ec)) {
                file = p.string();
                break;
            }
        }
    } else {
        problem = "its name is not a file name";
    }
    if (!file.empty()) {
        SDL_Surface* surf = IMG_Load(file.c_str());
        if (surf && surf->w > 0 && surf->h > 0) {
            Vec2 px{float(surf->w), float(surf->h)};
            int id = render::storePicture(surf);
            if (id >= 0) {
                s->size = px;
                s->placeholder = false;
                s->textureId = id;
                s->file = file;
                return keep(std::move(s));
            }
            problem = "the picture could not be kept";
        } else {
            if (surf) SDL_FreeSurface(surf);
            problem = std::string("the file ") + file + " cannot be read (" + SDL_GetError() + ")";
        }
    } else if (problem.empty()) {
        problem = "no picture in " + root;
    }
    if (meta && meta->hasSize) s->size = meta->size;
    if (meta && meta->hasColor) s->placeholderColor = meta->color;
    if (meta && meta->placeholder && file.empty() && isAssetName(name)) return keep(std::move(s));
    Log::warning("Sprite \"" + name + "\": " + problem + "; drawing a placeholder");
    return keep(std::move(s));
}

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
    s->textureId = render::picture(textureId) ? textureId : -1;
    s->placeholder = s->textureId < 0;
    return keep(std::move(s));
}

void SpriteLibrary::setRoot(const std::string& spritesDir) {
    Library& l = lib();
    l.root = spritesDir;
    l.byName.clear();  // a different folder: names mean other pictures now
    l.metaLoaded = false;
}

std::string SpriteLibrary::root() { return currentRoot(); }

void SpriteLibrary::clear() {
    Library& l = lib();
    l.byName.clear();
    l.root.clear();
    l.metaLoaded = false;
}

}  // namespace pw
