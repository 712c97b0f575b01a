#pragma once
// Remembers the sprite an object's image shows: saved by name when the object is switched off,
// put back 0.1 s (real time) after it is switched on again, in this run or a later one.
#include <string>

#include "platform/Engine.h"

namespace pw {

class Image;

class SaveState : public Component {
public:
    bool chk = false;

    void OnEnable() override;
    void OnDisable() override;

    Routine Test();
    void GetSpriteNow();

    // "<scene>,<object>": the preferences key of an object's saved sprite.
    static std::string keyFor(const GameObject* go);
    bool restorePending() const { return pending_; }

private:
    bool pending_ = false;
};

}  // namespace pw
