#pragma once
// The house kitchen's oven: an oven item dragged in through the open door is baked for 5 s and
// comes out as food.
#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

template <class T> class TypeBuilder;

class OvenItemController : public Component {
public:
    const Sprite* bakeItem = nullptr;

    void OnTriggerEnter2D(Collider2D* other) override;
    void OnEnable() override;
    void OnDisable() override;

    Routine Baked(Handle<GameObject> item);

    static void reflect(TypeBuilder<OvenItemController>& t);

private:
    static constexpr float kBakeTime = 5.0f;

    Routine finishLater(float seconds);
    void finish();

    // The item in the oven while a bake runs, and when it is done, in game time.
    Handle<GameObject> bakingItem;
    double bakeEndsAt = 0;
    bool baking = false;
    bool cutShort = false;  // the oven was hidden while baking: its routine is gone
};

}  // namespace pw
