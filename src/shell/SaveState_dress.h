#pragma once
// The sprite memory of a character's garment image: it also hands the restored garment and its
// sitting twin to the character's garment sprite fields.
#include "platform/Engine.h"
#include "platform/render/SpriteField.h"

namespace pw {

class SaveState_dress : public Component {
public:
    const Sprite* standingtemp = nullptr;
    const Sprite* sittingtemp = nullptr;
    Handle<GameObject> character;
    static Handle<SaveState_dress> Saver;

    void OnEnable() override;
    void OnDisable() override;

    Routine Test();
    void GetSpriteNow();

    bool restorePending() const { return pending_; }

private:
    bool pending_ = false;
};

}  // namespace pw
