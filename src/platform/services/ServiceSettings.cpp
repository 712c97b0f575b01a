// services.json, every key optional:
//   packageId, version, platform (a RuntimePlatform name), reachability (0 none, 1 carrier,
//   2 local network), orientation (a ScreenOrientation name), openLinks (window: open web links),
//   clockStart ("YYYY-MM-DD HH:MM:SS": the device's local date and time when the run starts)
//   "adNetwork1" / "adNetwork2" / "adNetwork3": how each ad network answers.
//       initSeconds (null: never initialises), loadSeconds, fill ["fill" | "nofill" | "fail", ...]
//       one per load, user ["watch" | "close" | "skip" | "fail", ...] one per ad shown (in both
//       lists the last entry repeats), interstitialSeconds, rewardedSeconds, rewardFirst (false:
//       a watched video stops before its reward comes), stopGapSeconds, rewardAmount, rewardType,
//       bannerCreateFailures (the next n banner creations fail), pausesAudio
//   "remoteSettings": {"fetchSeconds": s, "values": {key: bool | int | text}}; until fetchSeconds
//       every getter gives its default
//   "analytics": {"dependencies": "Available" | "Unavailable" | "fail"}
//   "social": {"initialized": bool, "initSeconds": s or null (never), "initFails": bool}
//   "ping": {"seconds": s or null (never answers), "ms": round trip, "addresses": {ip: {...}}}
#include "platform/services/ServiceSettings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#ifndef PW_ASSETS_DIR
// Fallback folder for a build that defines none, used while the engine's assets root is empty.
#define PW_ASSETS_DIR "assets"
#endif

namespace pw {

namespace {

struct SettingsState {
    // `current` is what get() hands out and callers may change; `loaded` stays as the last
    // successful file read left it, for restore() to copy back.
    ServiceSettings current, loaded;
    // Set by the first attempt to read a file, even a failed one, so a missing file is not tried
    // again on each get().
    bool read = false;
};

SettingsState& state() {
    static auto* s = new SettingsState();
    return *s;
}

using nlohmann::json;

// Collects the names of unusable keys; each keeps the value it had.
struct Reader {
    std::vector<std::string> bad;
    void fail(const std::string& key) { bad.push_back(key); }

    // An absent key is no error. A value of the wrong type makes get<T>() throw before `out` is
    // assigned, so the old value stays and the key is listed. Numbers convert between kinds: 2.7
    // read into an int gives 2.
    template <class T> void take(const json& j, const char* key, T& out, const std::string& prefix = "") {
        auto it = j.find(key);
        if (it == j.end()) return;
        try {
            out = it->get<T>();
        } catch (const std::exception&) {
            fail(prefix + key);
        }
    }
    // False both for an absent key and for an unusable one, but just the unusable one is listed.
    // The accepted range is 0 to 86400, a full day.
    bool seconds(const json& j, const char* key, double& out, const std::string& prefix) {
        auto it = j.find(key);
        if (it == j.end()) return false;
        // Written as a negated >= so that NaN, which a caller of apply() could pass in, is refused
        // too.
        if (!it->is_number() || !(it->get<double>() >= 0) || it->get<double>() > 86400) {
            fail(prefix + key);
            return false;
        }
        out = it->get<double>();
        return true;
    }
    // null: never
    void maybeSeconds(const json& j, const char* key, std::optional<double>& out, const std::string& prefix) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_null()) {
            out.reset();
            return;
        }
        // Goes through seconds() with a temporary, so an out-of-range number leaves the optional
        // as it was rather than emptying it.
        if (double v = 0; seconds(j, key, v, prefix)) out = v;
    }
    // Takes a list or a single word, which counts as a list of one. The list is accepted or
    // refused whole: with "fill" and "nofill" allowed, ["fill", "maybe"] leaves `out` untouched.
    // An empty list is refused as well.
    void words(const json& j, const char* key, std::vector<std::string>& out, std::initializer_list<const char*> allowed,
               const std::string& prefix) {
        auto it = j.find(key);
        if (it == j.end()) return;
        json list = it->is_string() ? json::array({*it}) : *it;
        std::vector<std::string> v;
        bool ok = list.is_array() && !list.empty();
        for (const json& w : list) {
            // `ok` and is_string() come first because get<std::string>() throws on anything else;
            // after one bad entry the rest are no longer looked at.
            ok = ok && w.is_string() &&
                 std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return w.get<std::string>() == a; });
            if (ok) v.push_back(w.get<std::string>());
        }
        if (!ok) return fail(prefix + key);
        out = std::move(v);
    }
    // Just reports the names; an unknown key does not stop the known ones beside it from taking
    // effect.
    void unknown(const json& j, std::initializer_list<const char*> known, const std::string& prefix) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; }))
                fail(prefix + it.key() + " (unknown)");
    }
    // An absent section is passed over silently, while one that is not an object is listed.
    // Callers can use j.at(key) as an object after true.
    bool section(const json& j, const char* key) {
        auto it = j.find(key);
        if (it == j.end()) return false;
        if (!it->is_object()) {
            fail(key);
            return false;
        }
        return true;
    }
};

// Starts from a copy of the present script, so keys the section lacks keep their values. Naming
// the section at all restarts both answer lists, even when it holds neither "fill" nor "user".
void readNetwork(Reader& r, const json& j, const char* key, AdNetworkScript& out) {
    if (!r.section(j, key)) return;
    const json& s = j.at(key);
    const std::string p = std::string(key) + ".";
    AdNetworkScript v = out;
    v.fillTaken = v.userTaken = 0;  // a new script starts from its first entries
    r.maybeSeconds(s, "initSeconds", v.initSeconds, p);
    r.seconds(s, "loadSeconds", v.loadSeconds, p);
    r.words(s, "fill", v.fill, {"fill", "nofill", "fail"}, p);
    r.words(s, "user", v.user, {"watch", "close", "skip", "fail"}, p);
    r.seconds(s, "interstitialSeconds", v.interstitialSeconds, p);
    r.seconds(s, "rewardedSeconds", v.rewardedSeconds, p);
    r.take(s, "rewardFirst", v.rewardFirst, p);
    r.seconds(s, "stopGapSeconds", v.stopGapSeconds, p);
    r.take(s, "rewardAmount", v.rewardAmount, p);
    r.take(s, "rewardType", v.rewardType, p);
    r.take(s, "bannerCreateFailures", v.bannerCreateFailures, p);
    r.take(s, "pausesAudio", v.pausesAudio, p);
    // take() has already stored the number, so a negative one must be put back by hand: with 2
    // before, -1 is listed and 2 stays.
    if (v.bannerCreateFailures < 0) {
        r.fail(p + "bannerCreateFailures");
        v.bannerCreateFailures = out.bannerCreateFailures;
    }
    r.unknown(s, {"initSeconds", "loadSeconds", "fill", "user", "interstitialSeconds", "rewardedSeconds", "rewardFirst",
                  "stopGapSeconds", "rewardAmount", "rewardType", "bannerCreateFailures", "pausesAudio"},
              p);
    out = std::move(v);
}

void readPing(Reader& r, const json& s, const std::string& p, PingScript& out) {
    r.maybeSeconds(s, "seconds", out.seconds, p);
    // Read into a local first, so a negative time does not reach `out`.
    int ms = out.ms;
    r.take(s, "ms", ms, p);
    if (ms < 0) r.fail(p + "ms");
    else out.ms = ms;
}

// Overlays `j` on whatever `v` holds: load() passes fresh defaults, apply() the live values. An
// unusable key is noted in `r` and reading goes on with the next.
void readAll(Reader& r, const json& j, ServiceSettings& v) {
    r.take(j, "packageId", v.packageId);
    r.take(j, "version", v.version);
    r.take(j, "platform", v.platform);
    // A local again, so that 3, for example, is listed and the old reachability stays.
    int reach = v.reachability;
    r.take(j, "reachability", reach);
    if (reach < 0 || reach > 2) r.fail("reachability");
    else v.reachability = reach;
    r.take(j, "orientation", v.orientation);
    r.take(j, "openLinks", v.openLinks);
    r.take(j, "clockStart", v.clockStart);
    readNetwork(r, j, "adNetwork1", v.adNetwork1);
    readNetwork(r, j, "adNetwork2", v.adNetwork2);
    readNetwork(r, j, "adNetwork3", v.adNetwork3);
    if (r.section(j, "remoteSettings")) {
        const json& s = j.at("remoteSettings");
        r.seconds(s, "fetchSeconds", v.remoteFetchSeconds, "remoteSettings.");
        if (s.contains("values")) {
            // The table is replaced whole, not merged: remote keys missing from the new one are
            // gone.
            if (s["values"].is_object()) v.remoteValues = s["values"];
            else r.fail("remoteSettings.values");
        }
        r.unknown(s, {"fetchSeconds", "values"}, "remoteSettings.");
    }
    if (r.section(j, "analytics")) {
        const json& s = j.at("analytics");
        // words() works on lists, so the single setting is wrapped in one. Since words() refuses
        // empty lists, front() is always valid; of several words the first counts.
        std::vector<std::string> dep{v.analyticsDependencies};
        r.words(s, "dependencies", dep, {"Available", "Unavailable", "fail"}, "analytics.");
        v.analyticsDependencies = dep.front();
        r.unknown(s, {"dependencies"}, "analytics.");
    }
    if (r.section(j, "social")) {
        const json& s = j.at("social");
        r.take(s, "initialized", v.socialInitialized, "social.");
        r.maybeSeconds(s, "initSeconds", v.socialInitSeconds, "social.");
        r.take(s, "initFails", v.socialInitFails, "social.");
        r.unknown(s, {"initialized", "initSeconds", "initFails"}, "social.");
    }
    if (r.section(j, "ping")) {
        const json& s = j.at("ping");
        // Must come before the addresses, which start from these general values.
        readPing(r, s, "ping.", v.ping);
        if (s.contains("addresses")) {
            if (!s["addresses"].is_object()) r.fail("ping.addresses");
            else {
                // A new address table replaces the old one, so an address it does not name falls
                // back to the general script.
                v.pingByAddress.clear();
                for (auto it = s["addresses"].begin(); it != s["addresses"].end(); ++it) {
                    const std::string p = "ping.addresses." + it.key() + ".";
                    if (!it->is_object()) {
                        r.fail(p);
                        continue;
                    }
                    // An address entry states just its differences: with general values of 1
                    // second and 50 ms, {"ms": 80} gives that address 1 second and 80 ms.
                    PingScript one = v.ping;
                    readPing(r, *it, p, one);
                    v.pingByAddress[it.key()] = one;
                }
            }
        }
        r.unknown(s, {"seconds", "ms", "addresses"}, "ping.");
    }
}

std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : ", ") + s;
    return out;
}

}  // namespace

// The counter runs on past the end and the index is capped: {"nofill", "fill"} gives "nofill",
// "fill", "fill" and so on. An empty list, which code can set directly, gives "fill" without
// counting.
std::string AdNetworkScript::nextFill() {
    if (fill.empty()) return "fill";
    return fill[std::min(fillTaken++, fill.size() - 1)];
}

// Counts apart from the fills, so a load does not use up a user answer.
std::string AdNetworkScript::nextUser() {
    if (user.empty()) return "watch";
    return user[std::min(userTaken++, user.size() - 1)];
}

std::string ServiceSettings::defaultPath() {
    const std::string& assets = Engine::get().scenes().assetsRoot();
    return (std::filesystem::path(assets.empty() ? PW_ASSETS_DIR : assets) / "services.json").string();
}

// The reference is writable and stays valid, because load() and restore() assign into the same
// object. Changes made through it last until one of them runs.
ServiceSettings& ServiceSettings::get() {
    SettingsState& s = state();
    if (!s.read) {
        // Set before load(), so the file is tried once whatever the outcome; if this first read
        // fails, the in-class defaults stand.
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
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::warning("services: " + path + " is not a JSON object; using defaults");
        return false;
    }
    // Built apart from the live values and assigned at the end, so a key that is absent or
    // unusable gets its default, not what an earlier file or apply() had set.
    ServiceSettings v;
    Reader r;
    readAll(r, j, v);
    if (!r.bad.empty()) Log::warning("services: " + path + ": unusable " + joined(r.bad) + "; defaults kept for those");
    s.loaded = v;
    s.current = v;
    return true;
}

// Writes into the live values as it reads, so usable keys take effect even when another key makes
// the result false. Calling get() first makes sure the settings file has been read beforehand;
// `loaded` is not touched, which lets restore() undo all of this.
bool ServiceSettings::apply(const json& j, const std::string& where) {
    ServiceSettings& cur = get();
    if (!j.is_object()) {
        Log::warning("services: " + where + ": settings are a JSON object; nothing changed");
        return false;
    }
    Reader r;
    readAll(r, j, cur);
    // The top level has no unknown-key check of its own in files (old files carry extra keys).
    for (auto it = j.begin(); it != j.end(); ++it) {
        static const char* const known[] = {"packageId",  "version",    "platform",       "reachability", "orientation",
                                            "openLinks",  "adNetwork1", "adNetwork2",     "adNetwork3",   "remoteSettings",
                                            "analytics",  "social",     "ping",           "clockStart"};
        if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }))
            r.fail(it.key() + " (unknown)");
    }
    if (!r.bad.empty()) Log::warning("services: " + where + ": unusable " + joined(r.bad) + "; kept what they were");
    return r.bad.empty();
}

// Also rewinds the answer lists, since `loaded` holds zero counters. Before any read there is
// nothing to undo, as get() reads before handing out the values.
void ServiceSettings::restore() {
    SettingsState& s = state();
    if (s.read) s.current = s.loaded;
}

}  // namespace pw
