#pragma once
// The school playground's controller; the three mats take their open and rolled looks from here.
#include "places/school_castle/RoomEntry.h"
#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class playground : public Component, public RoomEntry {
public:
    Handle<GameObject> content;
    const Sprite* pinkopen = nullptr;
    const Sprite* yellowopen = nullptr;
    const Sprite* whiteopen = nullptr;
    const Sprite* yellowroll = nullptr;
    const Sprite* pinkroll = nullptr;
    const Sprite* whiteroll = nullptr;

    // The playground entered last; null before the first entry.
    static Handle<playground> instance;

    void Start() override;
    // Room entry: each time the room is shown.
    void OnEnable() override;
    void EnterRoom() override;
};

}  // namespace pw
