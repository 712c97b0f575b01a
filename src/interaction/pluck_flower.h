#pragma once
// A flower or cone source: each press leaves a fresh, plain copy in its place for the finger to take.
#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class pluck_flower : public Component {
public:
    const Sprite* tissue = nullptr;  // what the copy shows
    Handle<GameObject> tempFish;     // the last copy made

    void OnMouseDown() override;
};

}  // namespace pw
