/*
 * Answers questions about the app from ServiceSettings and holds what the game asks for, a quit
 * flag and a target frame rate, in one shared state. Settings are read again at each call, so a
 * change shows at once. OpenURL passes every link through isAllowedUrl before anything else, and
 * requests leave a record in ServiceLog.
 */
#include "platform/services/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServicesInternal.h"
#include "platform/storage/AppData.h"

namespace pw {

namespace {

struct AppState {
    bool quit = false;
    int targetFrameRate = -1;
};

// Allocated once and never freed, so it stays usable while other statics are being destroyed at
// exit.
AppState& state() {
    static auto* s = new AppState();
    return *s;
}

// platform() finds only what is listed here. A new platform needs an entry both here and in
// runtimePlatformName, or its name in the settings falls back to LinuxPlayer.
constexpr RuntimePlatform kPlatforms[] = {
    RuntimePlatform::LinuxPlayer, RuntimePlatform::LinuxEditor, RuntimePlatform::WindowsPlayer,
    RuntimePlatform::WindowsEditor, RuntimePlatform::OSXPlayer, RuntimePlatform::OSXEditor,
    RuntimePlatform::Android, RuntimePlatform::IPhonePlayer};

std::string lower(std::string s) {
    // The cast matters: tolower is undefined for negative values, which a plain char above 0x7F
    // may have.
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

namespace services {
void resetApplication() { state() = {}; }
}  // namespace services

const char* runtimePlatformName(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::LinuxEditor: return "LinuxEditor";
        case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case RuntimePlatform::WindowsEditor: return "WindowsEditor";
        case RuntimePlatform::OSXPlayer: return "OSXPlayer";
        case RuntimePlatform::OSXEditor: return "OSXEditor";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    }
    return "LinuxPlayer";
}

std::string Application::identifier() { return ServiceSettings::get().packageId; }
std::string Application::version() { return ServiceSettings::get().version; }

RuntimePlatform Application::platform() {
    const std::string& name = ServiceSettings::get().platform;
    for (RuntimePlatform p : kPlatforms)
        if (name == runtimePlatformName(p)) return p;
    return RuntimePlatform::LinuxPlayer;
}

bool Application::isMobilePlatform() {
    RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

bool Application::isEditor() {
    RuntimePlatform p = platform();
    return p == RuntimePlatform::LinuxEditor || p == RuntimePlatform::WindowsEditor || p == RuntimePlatform::OSXEditor;
}

NetworkReachability Application::internetReachability() {
    // Clamping keeps the cast within the enum: a setting of 5 gives 2, and -1 gives 0. Each call
    // adds a record, even when nothing changed.
    int r = std::clamp(ServiceSettings::get().reachability, 0, 2);
    ServiceLog::record("Application", "internetReachability", {{"result", r}});
    return static_cast<NetworkReachability>(r);
}

// The checks run from general to specific and the first failure decides the reason. why may be
// null and is written only on refusal.
bool Application::isAllowedUrl(const std::string& url, std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (url.empty()) return refuse("empty link");
    // Bytes above 0x7F pass, so links with UTF-8 text are not refused here.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return refuse("link holds spaces or control characters");
    size_t colon = url.find(':');
    if (colon == std::string::npos) return refuse("link has no scheme");
    std::string scheme = lower(url.substr(0, colon));
    // A bare http scheme with its separator has size 7 and its colon at 4, so 7 <= 4 + 3 refuses
    // it. This also guarantees that the character at colon + 3 exists for the host check below.
    if (url.compare(colon, 3, "://") != 0 || url.size() <= colon + 3) return refuse("link has no address");
    if (scheme == "http" || scheme == "https") {
        char first = url[colon + 3];
        if (first == '/' || first == '?' || first == '#') return refuse("link has no host");
        return true;
    }
    if (scheme == "market") return true;
    return refuse("only http, https and store links are opened");
}

bool Application::OpenURL(const std::string& url) {
    std::string why;
    if (!isAllowedUrl(url, &why)) {
        Log::warning("Application.OpenURL: refused '" + url + "': " + why);
        ServiceLog::record("Application", "OpenURL", {{"url", url}, {"opened", false}, {"refused", why}});
        return false;
    }
    bool browser = false;
    // The colon is certain to be there, since isAllowedUrl has accepted the link.
    std::string scheme = lower(url.substr(0, url.find(':')));
    if (ServiceSettings::get().openLinks && (scheme == "http" || scheme == "https")) {
        // SDL starts the desktop's opener with the link as one argument: no shell sees it.
        browser = SDL_OpenURL(url.c_str()) == 0;
        if (!browser) Log::warning(std::string("Application.OpenURL: the browser did not start: ") + SDL_GetError());
    }
    // opened means accepted, not shown: it is true for store links, which never go to the browser,
    // and when the browser fails to start. The browser field tells these apart.
    ServiceLog::record("Application", "OpenURL", {{"url", url}, {"opened", true}, {"browser", browser}});
    return true;
}

void Application::Quit() {
    // Only sets a flag, so the caller carries on running; the flag stays up until
    // resetApplication.
    state().quit = true;
    ServiceLog::record("Application", "Quit");
}

bool Application::quitRequested() { return state().quit; }

int Application::targetFrameRate() { return state().targetFrameRate; }

void Application::setTargetFrameRate(int fps) {
    // Valid values are -1 and 1 to 1000. A refused value leaves the old rate in place and makes no
    // record.
    if (fps == 0 || fps < -1 || fps > 1000) {
        Log::warning("Application.targetFrameRate: " + std::to_string(fps) + " is not a frame rate; kept " +
                     std::to_string(state().targetFrameRate));
        return;
    }
    state().targetFrameRate = fps;
    ServiceLog::record("Application", "targetFrameRate", {{"fps", fps}});
}

std::string Application::persistentDataPath() { return AppData::persistentDataPath(); }

}  // namespace pw
