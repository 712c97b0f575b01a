#pragma once
// The watering can: carried over a sown pot it grows the plant, after which the pot is a button
// that empties it. It also carries the place's two shaking trees and the toy car's points.
#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class shower_action : public Component {
public:
    const Sprite* startingsprite = nullptr;  // the empty pot
    Handle<GameObject> tree1;
    Handle<GameObject> tree2;

    void OnTriggerEnter2D(Collider2D* other) override;

    void regenerate(GameObject* target);
    void carach();
    void tree11();
    void tree22();

private:
    void shake(const Handle<GameObject>& tree, const char* which);
};

}  // namespace pw
