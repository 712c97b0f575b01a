#pragma once
// What the simulated platform says about itself: package id, platform, connectivity,
// screen orientation, and how the outside services answer (ad networks, remote settings,
// analytics, the social service, ping). Read once from assets/services.json (or the file
// given with --services); tests and the script event "services" change the values through
// get() or apply(), and every engine reset puts back what the file said.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace pw {

// One ad network's answers. Lists are taken one entry per use and the last entry repeats.
struct AdNetworkScript {
    std::optional<double> initSeconds = 0.5;    // until initialisation answers; none: never
    double loadSeconds = 0.5;                   // until a load answers
    std::vector<std::string> fill = {"fill"};   // per load: "fill", "nofill" or "fail"
    std::vector<std::string> user = {"watch"};  // per full-screen ad: "watch", "close", "skip" or "fail"
    double interstitialSeconds = 2.0;           // an interstitial on screen until it closes
    double rewardedSeconds = 3.0;               // a watched video until its reward and stop
    bool rewardFirst = true;                    // a watched video: reward before stop, or stop first
    double stopGapSeconds = 0.1;                // between the reward and the stop
    int rewardAmount = 1;
    std::string rewardType = "coins";
    int bannerCreateFailures = 0;               // the next n banner creations fail
    bool pausesAudio = false;                   // showing sets the global audio pause
    // Taken so far (reset with the section).
    size_t fillTaken = 0, userTaken = 0;
    std::string nextFill();
    std::string nextUser();
};

struct PingScript {
    std::optional<double> seconds = 0.0;  // until the answer; none: never answers
    int ms = 20;                          // round-trip time reported
};

struct ServiceSettings {
    std::string packageId = "com.playworld.kids";
    std::string version = "1.0";
    std::string platform = "LinuxPlayer";     // a RuntimePlatform name
    int reachability = 2;                     // 0 not reachable, 1 carrier data, 2 local network
    std::string orientation = "LandscapeLeft";  // a ScreenOrientation name
    bool openLinks = false;                   // window mode: hand http(s) links to the desktop browser
    // The device's local date and time when the run starts ("YYYY-MM-DD HH:MM:SS"), moved on by the
    // run's clock; empty: the machine's own clock. Keeps dated reports the same from run to run.
    std::string clockStart;

    AdNetworkScript adNetwork1, adNetwork2, adNetwork3;
    double remoteFetchSeconds = 0;            // remote getters give their defaults until then
    nlohmann::json remoteValues = nlohmann::json::object();
    std::string analyticsDependencies = "Available";  // "Available", "Unavailable" or "fail"
    bool socialInitialized = false;
    std::optional<double> socialInitSeconds = 0.5;    // none: never answers
    bool socialInitFails = false;
    PingScript ping;                          // any address not listed below
    std::map<std::string, PingScript> pingByAddress;

    static ServiceSettings& get();
    // Replaces the values with a settings file's (keys it lacks keep their defaults).
    // False, with a warning, for a missing or unreadable file.
    static bool load(const std::string& path);
    // Replaces the sections `j` names in the current values (the rest stays); a bad section
    // keeps what it had, with a warning naming `where`. False when anything was unusable.
    static bool apply(const nlohmann::json& j, const std::string& where);
    // Back to the values of the last file read (engine reset).
    static void restore();
    static std::string defaultPath();
};

}  // namespace pw
