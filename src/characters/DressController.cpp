/*
 * Records, when the garment starts, its own Image, the Image on its child 0 and the sprite each
 * shows at that moment. The fields are registered, so they can also arrive from scene data, but
 * Start overwrites them, with null where an Image is missing.
 */
#include "characters/DressController.h"

#include "platform/core/Registry.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"

namespace pw {

void DressController::Start() {
    Image* own = GetComponent<Image>();
    Transform* t = transform();
    // The count is checked first, so a garment without children gets a null fold image and a
    // warning.
    Image* fold = t->childCount() > 0 ? t->GetChild(0)->gameObject()->GetComponent<Image>() : nullptr;
    myImage = own;
    foldImage = fold;
    myImageSprite = own ? own->sprite : nullptr;
    foldImageSprite = fold ? fold->sprite : nullptr;
    if (!own || !fold) Debug::LogWarning("DressController on '" + name() + "': needs an Image on itself and on its child 0");
}

PW_REGISTER(DressController) {
    t.field("body", &DressController::body)
        .field("handUpper", &DressController::handUpper)
        .field("handLower", &DressController::handLower)
        .field("upperLeftLeg", &DressController::upperLeftLeg)
        .field("lowerLeftLeg", &DressController::lowerLeftLeg)
        .field("upperRightLeg", &DressController::upperRightLeg)
        .field("lowerRightLeg", &DressController::lowerRightLeg)
        .field("myImage", &DressController::myImage)
        .field("foldImage", &DressController::foldImage)
        .field("myImageSprite", &DressController::myImageSprite)
        .field("foldImageSprite", &DressController::foldImageSprite);
}

}  // namespace pw
