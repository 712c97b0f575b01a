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

    // The controller started last; null before.
    static Handle<bathroom1> Instance() { return _instance; }

    void Start() override;

private:
    static Handle<bathroom1> _instance;
};

}  // namespace pw
