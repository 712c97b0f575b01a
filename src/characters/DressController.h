#pragma once
// A garment for the mannequin: its worn image and, on child 0, its folded image.
#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class Image;

class DressController : public Component {
public:
    // Kept from the scene data; nothing reads them.
    const Sprite* body = nullptr;
    const Sprite* handUpper = nullptr;
    const Sprite* handLower = nullptr;
    const Sprite* upperLeftLeg = nullptr;
    const Sprite* lowerLeftLeg = nullptr;
    const Sprite* upperRightLeg = nullptr;
    const Sprite* lowerRightLeg = nullptr;
    Handle<Image> myImage;
    Handle<Image> foldImage;
    const Sprite* myImageSprite = nullptr;
    const Sprite* foldImageSprite = nullptr;

    void Start() override;
};

}  // namespace pw
