#pragma once
// A plate that the child can mend with a tap after a fall has shown it broken.
#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class reset_bin_pos : public Component {
public:
    const Sprite* temps = nullptr;  // the whole plate, as shown at start

    static Handle<reset_bin_pos> Instance;  // the last one created

    void Awake() override;
    void Start() override;
    void click();
    // The rubbish bin calls it after it takes an item; there is nothing to put back.
    void Resets();
};

}  // namespace pw
