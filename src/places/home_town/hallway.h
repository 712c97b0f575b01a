#pragma once
// The hall way's controller; the carried cat takes its pictures from here.
#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class hallway : public Component {
public:
    const Sprite* catstand = nullptr;
    const Sprite* catsit = nullptr;

    // The controller started last; null before.
    static Handle<hallway> Instance() { return _instance; }

    void Start() override;

private:
    static Handle<hallway> _instance;
};

}  // namespace pw
