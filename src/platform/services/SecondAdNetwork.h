#pragma once
// The second ad network: ads by placement name ("" is the default placement, "rewardedVideo"
// the rewarded one), shown with or without a result callback. Nothing is reachable here: the
// "adNetwork2" section of the service settings says when initialisation answers, whether each
// load fills (a placement fills again after each show, and retries a no-fill after
// kRetrySeconds) and what the user does. Results arrive on a later frame. Every call is
// recorded under "AdNetwork2".
#include <functional>
#include <string>

namespace pw {

enum class ShowResult { Finished, Skipped, Failed };
const char* showResultName(ShowResult r);

struct SecondAdNetwork {
    static constexpr double kRetrySeconds = 30.0;
    static void Initialize(const std::string& gameId, bool testMode = false);
    static bool isInitialized();
    static bool IsReady(const std::string& placement = "");
    // No result is given.
    static void Show(const std::string& placement = "");
    // A placement that is not ready gives Failed.
    static void Show(const std::string& placement, std::function<void(ShowResult)> onResult);
};

}  // namespace pw
