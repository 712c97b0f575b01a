#pragma once
// The living room's controller: air conditioner, music player, decoration lights, plant and TV.
#include <vector>

#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class ParticleSystem;

class livingroom : public Component {
public:
    // 0 the air conditioner's image, 1 the music player, 2 the decoration lights, 3 the plant.
    std::vector<Handle<GameObject>> items;
    Handle<ParticleSystem> ac_p;
    Handle<ParticleSystem> lights_p;
    Handle<ParticleSystem> leave_p;
    const Sprite* acon = nullptr;
    const Sprite* acoff = nullptr;

    void Start() override;

    // Buttons.
    void ac_action();
    void music_player();
    void lights();
    void plantsshake();
    void tvach();

private:
    GameObject* item(int index) const;
};

}  // namespace pw
