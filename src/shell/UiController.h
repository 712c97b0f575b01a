#pragma once
// A scene's home button; it can also scatter five hearts over pairs of slots.
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace pw {

class Text;

class UiController : public Component {
public:
    std::string SceneName;
    Handle<Text> HeartNumber;
    std::vector<Handle<Transform>> HearthPositions;
    Handle<GameObject> heartPrefab;

    void HomeBtnClicked();
    // Called by name from the scene data only.
    void GenerateHearth();
};

}  // namespace pw
