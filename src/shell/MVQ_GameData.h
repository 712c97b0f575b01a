#pragma once
// The achievement storage accessor, kept for the whole run. The accessors keep no state of
// their own, so they work even before (or without) the accessor object of the scene.
#include <string>

#include "platform/Engine.h"

namespace pw {

class MVQ_GameData : public Component {
public:
    static Handle<MVQ_GameData> Instance;  // the first one created in the run

    void Awake() override;

    static float GetAchievementProgressData(const std::string& name);
    static void SetAchievementProgressData(const std::string& name, float prograss);
    // `name` is " is " + the achievement's name.
    static bool GetAchievemenClaim(const std::string& name);
    static void SetAchievemenClaim(const std::string& name, bool value);
    // Stored under name + "unlock".
    static bool GetAchievemenIsUnlock(const std::string& name);
    static void SetAchievemenIsUnlock(const std::string& name, bool value);
};

}  // namespace pw
