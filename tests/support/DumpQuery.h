#pragma once
// Looking things up in the runner's dumps.
#include <nlohmann/json.hpp>
#include <string>

namespace dumpq {

// The first object of that name in a dump's object list, depth first; null when there is none.
inline const nlohmann::json* findObject(const nlohmann::json& objects, const std::string& name) {
    for (const nlohmann::json& o : objects) {
        if (o["name"] == name) return &o;
        if (o.contains("children"))
            if (const nlohmann::json* f = findObject(o["children"], name)) return f;
    }
    return nullptr;
}

}  // namespace dumpq
