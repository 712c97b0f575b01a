/*
 * Recomputes the badge from nothing by walking the registered achievement lists in step and
 * reading the stored progress and claim of each entry, so repeated calls with unchanged data give
 * the same count.
 */
#include "shell/MVQ_GlobalConstant.h"

#include <string>
#include <unordered_set>

#include "platform/Engine.h"
#include "shell/AchievementManager.h"
#include "shell/MVQ_GameData.h"

namespace pw {

RunStatic<int> MVQ_GlobalConstant::notificationCount{0};

int MVQ_GlobalConstant::RecountNotifications() {
    const auto& keys = AchievementManager::achivementKeys.get();
    const auto& targets = AchievementManager::achivementTargetPrograss.get();
    const auto& names = AchievementManager::achivementName.get();
    std::unordered_set<std::string> seen;  // a second panel registers the same keys again
    int n = 0;
    for (size_t i = 0; i < keys.size() && i < targets.size(); ++i) {
        // The first registration of a key counts: keys a, b, a with both reached and only b
        // claimed give 1, not 2.
        if (!seen.insert(keys[i]).second) continue;
        const std::string name = i < names.size() ? names[i] : std::string();
        if (MVQ_GameData::GetAchievementProgressData(keys[i]) >= targets[i] &&
            !MVQ_GameData::GetAchievemenClaim(" is " + name))
            ++n;
    }
    notificationCount = n;
    return n;
}

}  // namespace pw
