#pragma once
// The play room's controller: the candy machine with its bouncing candies, the claw machine, the
// air conditioner and the bubble bottle. The carried cat takes its pictures from here.
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/render/Sprite.h"

namespace pw {

class ParticleSystem;

class playroom : public Component {
public:
    int count = 0;      // candy machine taps, 0 or 1
    int count_toy = 0;  // claw machine taps, 0 or 1
    // 0 the candy machine, 1 to 7 its candies, 8, 9 and 10 the claw machine's moving parts,
    // 11 the air conditioner's image.
    std::vector<Handle<GameObject>> items;
    PhysicsMaterial2D bounce;  // what the candies get while the machine runs
    const Sprite* acon = nullptr;
    const Sprite* acoff = nullptr;
    Handle<ParticleSystem> ac_p;
    const Sprite* catstand = nullptr;
    const Sprite* catsit = nullptr;

    // The controller started last; null before.
    static Handle<playroom> Instance() { return _instance; }

    void Start() override;

    // Buttons.
    void candy_machine();
    void toy_machine();
    void ac_action();
    void bubblebottleach();

private:
    GameObject* item(int index) const;
    static Handle<playroom> _instance;
};

}  // namespace pw
