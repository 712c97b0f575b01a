#pragma once
// Remote settings: typed values by key from the "remoteSettings" section of the service
// settings. Until the fetch answers (fetchSeconds into the run) and for a missing key or a
// value of another type, each getter gives its default. Read at each call, so a script can
// change a value mid-run. Every read is recorded under "RemoteSettings".
#include <string>

namespace pw {

struct RemoteSettings {
    static bool GetBool(const std::string& key, bool defaultValue = false);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static bool fetched();
};

}  // namespace pw
