#pragma once
// The hall way's controller: lights, the chimney fire, shaking plants, the clock and the hanging
// decorations (their swings are LoopTween components in the scene data), and the train. The
// carried cat takes its pictures from here.
#include <vector>

#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class hallway : public Component {
public:
    // 0 first light, 1 chimney fire, 2 second light, 3 and 4 plants, 5 the clock, 6, 7, 10, 11 the
    // clock's parts, 8 and 9 the hanging decorations.
    std::vector<Handle<GameObject>> items;
    const Sprite* catstand = nullptr;
    const Sprite* catsit = nullptr;

    // The controller started last; null before.
    static Handle<hallway> Instance() { return _instance; }

    void Start() override;

    // Buttons.
    void light();
    void light1();
    void fire_action();
    void plant1();
    void plant2();
    void clock_action();
    void jinks_action();
    void trainach();

private:
    GameObject* item(int index) const;
    void toggle(int index);
    void shake(int index);
    static Handle<hallway> _instance;
};

}  // namespace pw
