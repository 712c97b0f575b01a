#pragma once
// A floor that reacts to what lands on it: plates and eggs break when they hit it fast enough,
// pages stop moving, a tissue lies flat, the ball bounces with a sound and characters pass through.
#include <cstddef>
#include <set>
#include <string>

#include "platform/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Sprite.h"

namespace pw {

class measureforce : public Component {
public:
    const Sprite* paper_roll = nullptr;
    AudioClipRef s1;

    void OnCollisionEnter2D(const Collision2D& c) override;
    void OnCollisionStay2D(const Collision2D& c) override;

    // A sprite of a place controller's published instance, read through the registry so this layer
    // never includes the places: `type`'s static `state` names the instance, `field` a sprite or a
    // list of sprites (`index` picks one). Null when the place has not started or lacks the sprite.
    static const Sprite* PlaceSprite(const std::string& type, const std::string& state, const std::string& field,
                                     std::size_t index = 0);

private:
    std::set<std::string> warned_;
};

}  // namespace pw
