#pragma once
// Sorting layers, bottom to top. "Default" always exists with id 0. The project's list comes
// from "sortingLayers" in assets/build.json (or define()); ids are 0 for "Default", then 1, 2...
// in the order listed. An unknown name or id logs once and sorts as "Default".
#include <string>
#include <vector>

namespace pw {

struct SortingLayer {
    static void define(const std::vector<std::string>& bottomToTop);
    static std::vector<std::string> layers();  // bottom to top
    static int NameToID(const std::string& name);  // -1 when unknown
    static std::string IDToName(int id);          // "" when unknown
    static int GetLayerValueFromName(const std::string& name);
    static int GetLayerValueFromID(int id);
    // The id a renderer's (name, id) pair stands for: the name when set, otherwise the id.
    static int idOf(const std::string& name, int id);
    // Back to the project's list (engine reset).
    static void reset();
};

}  // namespace pw
