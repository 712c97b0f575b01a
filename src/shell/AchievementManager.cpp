#include "shell/AchievementManager.h"

#include <cmath>

#include "platform/core/Registry.h"
#include "shell/MVQ_GlobalConstant.h"

namespace pw {

Handle<AchievementManager> AchievementManager::instance;
RunStatic<std::vector<std::string>> AchievementManager::achivementKeys;
RunStatic<std::vector<float>> AchievementManager::achivementTargetPrograss;
RunStatic<std::vector<std::string>> AchievementManager::achivementName;

void AchievementManager::Register(const Achievement& a) {
    achivementKeys->push_back(a.Key);
    achivementTargetPrograss->push_back(a.TargetProgress);
    achivementName->push_back(a.Name);
}

void AchievementManager::OnEnable() {
    if (!instance) instance = this;
    if (getAllTargetProcess) return;
    for (size_t i = 0; i < Achievements.size(); ++i) {
        const Achievement& a = Achievements[i];
        // A target that is not a positive number would unlock at the first report (or never).
        if (!std::isfinite(a.TargetProgress) || a.TargetProgress <= 0.0f)
            Log::warning("AchievementManager on '" + name() + "': achievement \"" + a.Key +
                         "\" has no positive TargetProgress");
        Register(a);
    }
    getAllTargetProcess = true;
    MVQ_GlobalConstant::RecountNotifications();
}

PW_REGISTER(AchievementManager) {
    t.field("Achievements", &AchievementManager::Achievements)
        .field("getAllTargetProcess", &AchievementManager::getAllTargetProcess)
        .state("instance", [](const AchievementManager&) { return WriteCtx{}.ref(AchievementManager::instance.get()); })
        .state("achivementKeys", [](const AchievementManager&) { return AchievementManager::achivementKeys.get(); })
        .state("achivementTargetPrograss",
               [](const AchievementManager&) { return AchievementManager::achivementTargetPrograss.get(); })
        .state("achivementName", [](const AchievementManager&) { return AchievementManager::achivementName.get(); });
}

}  // namespace pw
