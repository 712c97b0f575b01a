/*
 * Turns sorting-layer names and ids into draw positions. One shared state holds the list; lookups
 * reach it through current(), which reads build.json again when the assets root changes, unless
 * define() has supplied a list. Replacing the list raises a version number that other render code
 * can compare.
 */
#include "platform/render/SortingLayer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderInternal.h"

namespace pw {

namespace {

struct Layers {
    // names[i] and ids[i] describe one layer, and i is its draw position, so both vectors must
    // change together.
    std::vector<std::string> names{"Default"};  // bottom to top
    std::vector<int> ids{0};
    std::string loadedFrom;  // assets root the list was read for
    bool explicitList = false;
    std::vector<std::string> warned;
    uint64_t version = 1;
};

Layers& state() {
    static Layers s;
    return s;
}

void warnOnce(const std::string& key, const std::string& text) {
    auto& w = state().warned;
    if (std::find(w.begin(), w.end(), key) != w.end()) return;
    w.push_back(key);
    Log::warning(text);
}

// Blanks and repeats are dropped, and "Default" uses up no number: {"Back", "Default", "Front",
// "Back"} gives the ids 1, 0, 2.
void assign(Layers& s, const std::vector<std::string>& list) {
    ++s.version;
    s.names.clear();
    s.ids.clear();
    int next = 1;
    for (const auto& n : list) {
        if (n.empty() || std::find(s.names.begin(), s.names.end(), n) != s.names.end()) continue;
        s.names.push_back(n);
        s.ids.push_back(n == "Default" ? 0 : next++);
    }
    // A list without "Default" gets it at the bottom. The fallback for unknown layers looks up id
    // 0 and would recurse without end if it were absent.
    if (std::find(s.names.begin(), s.names.end(), "Default") == s.names.end()) {
        s.names.insert(s.names.begin(), "Default");
        s.ids.insert(s.ids.begin(), 0);
    }
}

// The project's list is read lazily: the assets root is set after static start-up.
Layers& current() {
    Layers& s = state();
    if (s.explicitList) return s;
    const std::string& root = Engine::get().scenes().assetsRoot();
    if (root == s.loadedFrom) return s;
    // Noted before reading, so a missing or broken file is not opened again on every lookup.
    s.loadedFrom = root;
    std::vector<std::string> list{"Default"};
    std::ifstream in(std::filesystem::path(root) / "build.json");
    if (in) {
        try {
            auto j = nlohmann::json::parse(in);
            if (j.is_object() && j.contains("sortingLayers")) {
                list.clear();
                for (auto& e : j.at("sortingLayers"))
                    if (e.is_string()) list.push_back(e.get<std::string>());
            }
        } catch (const std::exception&) {
            // The scene manager reports a broken build list; the default layer is enough here.
        }
    }
    // Runs even when nothing was read, so the previous root's layers do not linger.
    assign(s, list);
    return s;
}

}  // namespace

void SortingLayer::define(const std::vector<std::string>& bottomToTop) {
    Layers& s = state();
    s.explicitList = true;
    assign(s, bottomToTop);
}

std::vector<std::string> SortingLayer::layers() { return current().names; }

int SortingLayer::NameToID(const std::string& name) {
    Layers& s = current();
    for (size_t i = 0; i < s.names.size(); ++i)
        if (s.names[i] == name) return s.ids[i];
    return -1;
}

std::string SortingLayer::IDToName(int id) {
    Layers& s = current();
    for (size_t i = 0; i < s.ids.size(); ++i)
        if (s.ids[i] == id) return s.names[i];
    return "";
}

int SortingLayer::GetLayerValueFromName(const std::string& name) {
    Layers& s = current();
    for (size_t i = 0; i < s.names.size(); ++i)
        if (s.names[i] == name) return int(i);
    warnOnce("n:" + name, "Sorting layer \"" + name + "\" is not defined; drawn in \"Default\"");
    return GetLayerValueFromID(0);
}

int SortingLayer::GetLayerValueFromID(int id) {
    Layers& s = current();
    for (size_t i = 0; i < s.ids.size(); ++i)
        if (s.ids[i] == id) return int(i);
    warnOnce("i:" + std::to_string(id), "Sorting layer id " + std::to_string(id) + " is not defined; drawn in \"Default\"");
    return GetLayerValueFromID(0);
}

int SortingLayer::idOf(const std::string& name, int id) {
    // The id is passed on unchecked; GetLayerValueFromID deals with an unknown one.
    if (name.empty()) return id;
    const int found = NameToID(name);
    if (found < 0) {
        warnOnce("n:" + name, "Sorting layer \"" + name + "\" is not defined; drawn in \"Default\"");
        return 0;
    }
    return found;
}

namespace render {
// Going through current() picks up a changed assets root before the version is reported.
uint64_t sortingLayersVersion() { return current().version; }
}  // namespace render

// The old names stay until the next lookup, which sees a different root and replaces them.
void SortingLayer::reset() {
    Layers& s = state();
    s.explicitList = false;
    s.loadedFrom = "\x01";  // read the build list again
    s.warned.clear();
}

}  // namespace pw
