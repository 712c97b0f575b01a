/*
 * Loads animation clips and animator controllers by name and shares them as immutable objects. A
 * lookup goes to the cache first; a miss there turns the name into a path under root(), reads the
 * JSON and parses it, and the outcome is stored whether it worked or not. Data handed in through
 * addClip and addController takes the same parser but needs no file. Engine reset clears both
 * caches and the folder setting.
 */
#include "platform/anim/AnimLibrary.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/AssetPath.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace pw {

namespace fs = std::filesystem;

namespace {

// A null pointer in either map stands for a name that failed to load, which differs from a name
// that is absent and has not been tried.
struct Store {
    std::string root;  // empty: the assets root's "anim" folder
    std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> clips;
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> controllers;
};
Store& store() {
    static Store s;
    return s;
}

// Clearing drops only the library's own references; a clip or controller still held elsewhere
// lives on through its shared_ptr.
struct HookRegistrar {
    HookRegistrar() { Engine::get().addHook(Hook::Reset, [] { AnimLibrary::clear(); }); }
} g_hooks;

// Files hold no scene, so only templates can be referenced from them.
ReadCtx fileContext(const std::string& file) {
    // The file name is kept in the context for the parser. A JSON null gives no object,
    // {"template": "x"} gives the template x, and an object with any additional key is refused.
    ReadCtx c;
    c.file = file;
    c.resolve = [](const json& j, ReadCtx& ctx) -> Object* {
        if (j.is_null()) return nullptr;
        if (j.is_object() && j.size() == 1 && j.contains("template") && j["template"].is_string()) {
            std::string err;
            GameObject* t = Engine::get().scenes().getTemplate(j["template"].get<std::string>(), &err);
            if (!t) ctx.fail(err);
            return t;
        }
        ctx.fail("an animation file can only reference templates: {\"template\": name}");
    };
    return c;
}

bool readFile(const std::string& path, json& out, std::string& err) { return readJsonFile(path, out, err); }

template <class T>
std::shared_ptr<const T> parseWith(const json& doc, const std::string& file, const std::string& name, std::string& err) {
    // The parsers report errors by throwing. Here that becomes a null result with the text in err,
    // so one bad file cannot break out into the caller.
    ReadCtx c = fileContext(file);
    try {
        return T::parse(doc, c, name);
    } catch (const std::exception& e) {
        err = e.what();
        return nullptr;
    }
}

template <class T>
std::shared_ptr<const T> load(std::unordered_map<std::string, std::shared_ptr<const T>>& cache, const std::string& name,
                              const char* suffix, const char* what) {
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    // An empty path means the name was rejected, and no file is read for it.
    const std::string path = assetFile(AnimLibrary::root(), name, suffix);
    json doc;
    std::string err;
    std::shared_ptr<const T> out;
    if (path.empty()) err = "not a name inside the anim folder";
    else if (readFile(path, doc, err)) out = parseWith<T>(doc, path, name, err);
    if (!out) Log::warning(std::string(what) + " \"" + name + "\" not loaded: " + err);
    cache[name] = out;  // a miss is remembered too: one warning per name
    return out;
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimLibrary::clip(const std::string& name) {
    if (name.empty()) return nullptr;
    return load(store().clips, name, ".json", "animation clip");
}

std::shared_ptr<const AnimatorController> AnimLibrary::controller(const std::string& name) {
    if (name.empty()) return nullptr;
    return load(store().controllers, name, ".controller.json", "animator controller");
}

// A successful parse replaces whatever the name held, including a remembered miss. On failure the
// old entry stays and the reason goes to error if the caller passed one.
std::shared_ptr<const AnimationClip> AnimLibrary::addClip(const std::string& name, const json& data, std::string* error) {
    std::string err;
    auto c = parseWith<AnimationClip>(data, "clip " + name, name, err);
    if (!c) {
        if (error) *error = err;
        return nullptr;
    }
    store().clips[name] = c;
    return c;
}

std::shared_ptr<const AnimatorController> AnimLibrary::addController(const std::string& name, const json& data,
                                                                     std::string* error) {
    std::string err;
    auto c = parseWith<AnimatorController>(data, "controller " + name, name, err);
    if (!c) {
        if (error) *error = err;
        return nullptr;
    }
    store().controllers[name] = c;
    return c;
}

// The caches must go with the old folder, or known names would keep returning files from it.
void AnimLibrary::setRoot(const std::string& dir) {
    store().root = dir;
    store().clips.clear();
    store().controllers.clear();
}

// The default is worked out on each call, so it follows the scene loader's assets root as long as
// no folder was set.
std::string AnimLibrary::root() {
    if (!store().root.empty()) return store().root;
    return (fs::path(Engine::get().scenes().assetsRoot()) / "anim").string();
}

// Unlike setRoot, this also forgets the chosen folder, so later lookups use the default again.
void AnimLibrary::clear() {
    store().root.clear();
    store().clips.clear();
    store().controllers.clear();
}

// Reads and parses like a normal load but leaves the caches alone, so checking a file does not
// change what clip() or controller() return.
LoadResult AnimLibrary::validateFile(const std::string& path) {
    LoadResult r;
    json doc;
    std::string err;
    if (!readFile(path, doc, err)) {
        r.ok = false;
        r.error = err;
        return r;
    }
    const std::string suffix = ".controller.json";
    // Controller files also end in ".json", so the longer suffix decides. For
    // "walk.controller.json", 20 characters less the suffix's 16 means comparing from position 4.
    bool isController = path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    std::string name = fs::path(path).filename().string();
    bool ok = isController ? bool(parseWith<AnimatorController>(doc, path, name, err))
                           : bool(parseWith<AnimationClip>(doc, path, name, err));
    if (!ok) {
        r.ok = false;
        r.error = err;
    }
    return r;
}

}  // namespace pw
