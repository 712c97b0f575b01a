#pragma once
// The social-network service: initialise with a completion, and the app-activation event.
// The "social" section of the service settings says whether it starts initialised, when
// initialisation answers (or never) and whether Init fails (throws std::runtime_error).
// Recorded under "Social".
#include <functional>

namespace pw {

struct Social {
    static bool IsInitialized();
    static void Init(std::function<void()> onInitComplete);
    static void ActivateApp();
};

}  // namespace pw
