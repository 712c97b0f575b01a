#pragma once
// A full-screen image that fades away when its scene opens, and can cover the screen before
// loading another scene.
#include <string>

#include "platform/Engine.h"

namespace pw {

class Image;

class SceneFader : public Component {
public:
    enum class FadeDirection { In = 0, Out = 1 };

    Handle<Image> fadeOutUIImage;
    float fadeSpeed = 0.8f;

    void OnEnable() override;

    Routine Fade(FadeDirection fadeDirection);
    // The fade to its end, then the scene loaded by name.
    Routine FadeAndLoadScene(FadeDirection fadeDirection, std::string sceneToLoad);
};

}  // namespace pw
