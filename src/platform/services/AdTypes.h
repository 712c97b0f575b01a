#pragma once
// What the simulated ad networks share: requests, event kinds, banner sizes and places.
#include <functional>
#include <string>
#include <vector>

namespace pw {

struct AdRequest {
    bool childDirected = false;  // the child-directed treatment flag, recorded with every load
};

enum class AdEvent { Loaded, FailedToLoad, Opening, Started, Rewarded, Closed, LeavingApp, FailedToShow };
const char* adEventName(AdEvent e);

struct AdEventInfo {
    std::string message;  // FailedToLoad, FailedToShow
    int amount = 0;       // Rewarded
    std::string type;     // Rewarded
};

// Runs on the main thread, on a frame after the call that caused it.
using AdEventHandler = std::function<void(AdEvent, const AdEventInfo&)>;

enum class BannerSize { Standard, Smart };
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

// Pictures the window draws for the ad stand-ins: no scene names them, yet they are in use.
const std::vector<std::string>& adStandInSprites();

}  // namespace pw
