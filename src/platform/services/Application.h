#pragma once
// The app as the platform sees it. Nothing here reaches outside the machine: links are
// checked and recorded (and, in window mode with the setting on, handed to the desktop's
// browser without a shell), quitting is a request the main loop reads.
#include <string>

namespace pw {

enum class RuntimePlatform { LinuxPlayer, LinuxEditor, WindowsPlayer, WindowsEditor, OSXPlayer, OSXEditor, Android, IPhonePlayer };
enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

struct Application {
    static std::string identifier();  // the package id
    static std::string version();
    static RuntimePlatform platform();
    static bool isMobilePlatform();
    static bool isEditor();
    static NetworkReachability internetReachability();

    // Only http, https and store (market://) links; anything else is refused with a warning.
    // True when the link was accepted.
    static bool OpenURL(const std::string& url);
    static bool isAllowedUrl(const std::string& url, std::string* why = nullptr);

    // Asks the main loop to end after this frame.
    static void Quit();
    static bool quitRequested();

    // -1: the platform's default pace.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);

    static std::string persistentDataPath();

    // Whether the app has the focus: the window's, or set by tests and scripts. A change reaches
    // every component of the active objects on the next frame, by method name:
    // "OnApplicationFocus"(bool focused) and "OnApplicationPause"(bool paused); losing the focus
    // sends the focus call first, regaining it the pause call first.
    static bool isFocused();
    static void setFocused(bool focused);
};

const char* runtimePlatformName(RuntimePlatform p);

}  // namespace pw
