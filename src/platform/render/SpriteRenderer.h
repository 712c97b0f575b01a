#pragma once
// Draws a sprite at its object's transform: the sprite's size in world units
// (pixels / pixelsPerUnit) around its pivot, tinted by `color`, sorted by sorting
// layer, order in layer and z (see DrawList.h).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace pw {

class SpriteRenderer : public Component {
public:
    SpriteRenderer();
    ~SpriteRenderer() override;

    const Sprite* sprite = nullptr;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    std::string sortingLayerName;  // wins over the id when set
    int sortingLayerID = 0;

    // The sprite's rectangle in world units, as drawn (zero when there is no sprite).
    Vec2 worldSize() const;
    // Name of the shown sprite, "" for none (what scene saves store).
    std::string spriteName() const { return sprite ? sprite->name : std::string(); }
    void SetSprite(const std::string& name) { sprite = SpriteLibrary::get(name); }

    bool warnedBadPose = false;  // one warning for a transform that cannot be drawn
};

}  // namespace pw
