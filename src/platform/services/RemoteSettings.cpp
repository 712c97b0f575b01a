/*
 * Looks each key up in the settings, checks the type of what it finds, and passes the value or the
 * default through one helper that logs the read. Nothing is cached here, and the wait for the
 * fetch is just a clock comparison made at each lookup.
 */
#include "platform/services/RemoteSettings.h"

#include <limits>

#include "platform/core/Engine.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServiceSettings.h"

namespace pw {

namespace {

// Null both before the fetch and for a missing key. The pointer leads into the live settings, so
// use it at once and do not keep it.
const nlohmann::json* value(const std::string& key) {
    if (!RemoteSettings::fetched()) return nullptr;
    const nlohmann::json& v = ServiceSettings::get().remoteValues;
    auto it = v.find(key);
    return it == v.end() ? nullptr : &*it;
}

// The log tells a default apart from a fetched value that happens to equal it.
template <class T> T answer(const char* op, const std::string& key, const T& def, bool usable, const T& got) {
    const T& out = usable ? got : def;
    ServiceLog::record("RemoteSettings", op, {{"key", key}, {"result", out}, {"default", !usable}});
    return out;
}

}  // namespace

bool RemoteSettings::fetched() {
    return Engine::get().unscaledTime() + 1e-9 >= ServiceSettings::get().remoteFetchSeconds;
}

bool RemoteSettings::GetBool(const std::string& key, bool defaultValue) {
    const nlohmann::json* v = value(key);
    const bool ok = v && v->is_boolean();
    return answer("GetBool", key, defaultValue, ok, ok && v->get<bool>());
}

int RemoteSettings::GetInt(const std::string& key, int defaultValue) {
    const nlohmann::json* v = value(key);
    // The range is tested before narrowing: 3000000000 gives the default rather than a wrapped
    // number. A value written as 2.0 is not an integer and gives the default too.
    const bool ok = v && v->is_number_integer() && v->get<long long>() >= std::numeric_limits<int>::min() &&
                    v->get<long long>() <= std::numeric_limits<int>::max();
    return answer("GetInt", key, defaultValue, ok, ok ? v->get<int>() : 0);
}

std::string RemoteSettings::GetString(const std::string& key, const std::string& defaultValue) {
    const nlohmann::json* v = value(key);
    const bool ok = v && v->is_string();
    return answer("GetString", key, defaultValue, ok, ok ? v->get<std::string>() : std::string());
}

// Ignores the type, so a key can exist while a getter still returns its default.
bool RemoteSettings::HasKey(const std::string& key) {
    bool has = value(key) != nullptr;
    ServiceLog::record("RemoteSettings", "HasKey", {{"key", key}, {"result", has}});
    return has;
}

}  // namespace pw
