#pragma once
// The play room's controller; the carried cat takes its pictures from here.
#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class playroom : public Component {
public:
    const Sprite* catstand = nullptr;
    const Sprite* catsit = nullptr;

    // The controller started last; null before.
    static Handle<playroom> Instance() { return _instance; }

    void Start() override;

private:
    static Handle<playroom> _instance;
};

}  // namespace pw
