#pragma once
// One emoji of a burst: grows from small to full size, plays its frames once, shrinks and
// removes itself. While it is still growing, anything that runs into it pops it.
#include <vector>

#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class Image;
class RectTransform;

class PlayGif : public Component {
public:
    Handle<RectTransform> rectTransform;
    std::vector<const Sprite*> sprites;
    Handle<Image> image;
    int scalingSpeed = 0;
    float animationSpeed = 0.0f;
    float maxTargetScale = 0.0f;
    float minTargetScale = 0.0f;
    int i = 0;
    bool isPlaying = true;
    bool canDelete = true;

    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    Routine Play();

private:
    bool warnedScaling_ = false;
    bool warnedAnimation_ = false;
    // Seconds to wait; 0 means until the next frame.
    float scaleSeconds();
    float frameSeconds();
    bool show(int index);
};

}  // namespace pw
