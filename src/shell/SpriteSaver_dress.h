#pragma once
// The scene's list of garment sprites and their sitting twins.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/render/SpriteField.h"

namespace pw {

class SpriteSaver_dress : public Component {
public:
    std::vector<const Sprite*> AllSprites;
    std::vector<const Sprite*> Allsittingsprites;
    static Handle<SpriteSaver_dress> Saver;
    const Sprite* temp = nullptr;
    // The sitting twin of the last lookup whose name had one; kept through lookups that find none.
    const Sprite* temp1 = nullptr;

    void Awake() override;

    const Sprite* GetSprite(const std::string& SpriteName);
    const Sprite* GetSpritesitting(const std::string& SpriteName) const;

    // The sitting slot a garment name selects (the later row wins), or -1.
    static int sittingSlot(const std::string& garmentName);
};

}  // namespace pw
