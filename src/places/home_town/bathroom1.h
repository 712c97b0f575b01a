#pragma once
// The first bathroom's controller; laundry and towel take their open and folded pictures from here.
#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class bathroom1 : public Component {
public:
    const Sprite* kapra1open = nullptr;
    const Sprite* kapra2open = nullptr;
    const Sprite* kapra3open = nullptr;
    const Sprite* kapra1close = nullptr;
    const Sprite* kapra2close = nullptr;
    const Sprite* kapra3close = nullptr;
    const Sprite* towelopen = nullptr;
    const Sprite* towelclose = nullptr;
    // The washing machine's turning parts; their LoopTween components turn them.
    Handle<GameObject> rotate1;
    Handle<GameObject> rotate2;
    Handle<GameObject> popup;

    // The controller started last; null before.
    static Handle<bathroom1> Instance() { return _instance; }

    void Start() override;

    // Buttons.
    void washingmachine();
    void lights();

private:
    static Handle<bathroom1> _instance;
};

}  // namespace pw
