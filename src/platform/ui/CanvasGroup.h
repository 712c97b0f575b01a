#pragma once
// Settings for a whole UI subtree: alpha multiplies, and the subtree can stop taking
// clicks (interactable) or stop blocking hit tests altogether (blocksRaycasts).
#include "platform/core/Component.h"

namespace pw {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace pw
