#include "platform/services/ServiceSettings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#ifndef PW_ASSETS_DIR
#define PW_ASSETS_DIR "assets"
#endif

namespace pw {

namespace {

struct SettingsState {
    ServiceSettings current, loaded;
    bool read = false;
};

SettingsState& state() {
    static auto* s = new SettingsState();
    return *s;
}

template <class T> void take(const nlohmann::json& j, const char* key, T& out, std::string& bad) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        out = it->get<T>();
    } catch (const std::exception&) {
        bad += std::string(bad.empty() ? "" : ", ") + key;
    }
}

}  // namespace

std::string ServiceSettings::defaultPath() {
    const std::string& assets = Engine::get().scenes().assetsRoot();
    return (std::filesystem::path(assets.empty() ? PW_ASSETS_DIR : assets) / "services.json").string();
}

ServiceSettings& ServiceSettings::get() {
    SettingsState& s = state();
    if (!s.read) {
        s.read = true;  // first use: the shipped file, once
        load(defaultPath());
    }
    return s.current;
}

bool ServiceSettings::load(const std::string& path) {
    SettingsState& s = state();
    s.read = true;
    std::ifstream in(path);
    if (!in) {
        Log::warning("services: no settings file " + path + "; using defaults");
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::warning("services: " + path + " is not a JSON object; using defaults");
        return false;
    }
    ServiceSettings v;
    std::string bad;
    take(j, "packageId", v.packageId, bad);
    take(j, "version", v.version, bad);
    take(j, "platform", v.platform, bad);
    take(j, "reachability", v.reachability, bad);
    take(j, "orientation", v.orientation, bad);
    take(j, "openLinks", v.openLinks, bad);
    if (v.reachability < 0 || v.reachability > 2) {
        bad += std::string(bad.empty() ? "" : ", ") + "reachability";
        v.reachability = ServiceSettings{}.reachability;
    }
    if (!bad.empty()) Log::warning("services: " + path + ": unusable " + bad + "; defaults kept for those");
    s.loaded = v;
    s.current = v;
    return true;
}

void ServiceSettings::restore() {
    SettingsState& s = state();
    if (s.read) s.current = s.loaded;
}

}  // namespace pw
