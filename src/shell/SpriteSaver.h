#pragma once
// The scene's list of sprites that saved sprite names are looked up in.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/render/SpriteField.h"

namespace pw {

class SpriteSaver : public Component {
public:
    std::vector<const Sprite*> AllSprites;
    static Handle<SpriteSaver> Saver;

    void Awake() override;

    // The first sprite of that exact name, or null.
    const Sprite* GetSprite(const std::string& SpriteName) const;
    // Whether `s` is the sprite in `slot` of AllSprites (false when the list is shorter).
    bool isSlot(const Sprite* s, int slot) const;
};

}  // namespace pw
