#pragma once
// The achievements panel: for now only the part that registers the definitions for the
// progress service the first time the panel is enabled. The rows, the claim and the
// button come with the panel itself.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/RunStatic.h"
#include "shell/Achievement.h"

namespace pw {

class AchievementManager : public Component {
public:
    std::vector<Achievement> Achievements;  // scene data, in display order
    bool getAllTargetProcess = false;       // this panel has registered its definitions

    static Handle<AchievementManager> instance;  // the first enabled panel

    // The registry the progress service reads; lookups take the first match.
    static RunStatic<std::vector<std::string>> achivementKeys;
    static RunStatic<std::vector<float>> achivementTargetPrograss;
    static RunStatic<std::vector<std::string>> achivementName;

    // Appends one definition to the registry (the panel's first build, or a test).
    static void Register(const Achievement& a);

    void OnEnable() override;
};

}  // namespace pw
