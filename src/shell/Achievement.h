#pragma once
// One achievement definition as the scene data lists it on the panel.
#include <string>

#include "platform/render/SpriteField.h"

namespace pw {

struct Achievement {
    std::string Key;  // what reporters pass, and the stored progress key
    std::string Name;
    std::string Description;
    const Sprite* IconIncomplete = nullptr;
    const Sprite* IconComplete = nullptr;
    int RewardPoints = 0;
    float TargetProgress = 0.0f;
    bool Earned = false;
    float currentProgress = 0.0f;
};

template <> struct StructFields<Achievement> {
    static void fields(FieldSet<Achievement>& f) {
        f.add("Key", &Achievement::Key);
        f.add("Name", &Achievement::Name);
        f.add("Description", &Achievement::Description);
        f.add("IconIncomplete", &Achievement::IconIncomplete);
        f.add("IconComplete", &Achievement::IconComplete);
        f.add("RewardPoints", &Achievement::RewardPoints);
        f.add("TargetProgress", &Achievement::TargetProgress);
        f.add("Earned", &Achievement::Earned);
        f.add("currentProgress", &Achievement::currentProgress);
    }
};

}  // namespace pw
