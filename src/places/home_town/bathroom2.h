#pragma once
// The second bathroom's controller; its laundry and towel take their pictures from here.
#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class bathroom2 : public Component {
public:
    const Sprite* kapra1open = nullptr;
    const Sprite* kapra1close = nullptr;
    const Sprite* towelopen = nullptr;
    const Sprite* towelclose = nullptr;
    Handle<GameObject> light1;
    Handle<GameObject> light2;

    // The controller started last; null before.
    static Handle<bathroom2> Instance() { return _instance; }

    void Start() override;

    // Buttons.
    void light1_action();
    void light2_action();
    void showerach();

private:
    static Handle<bathroom2> _instance;
};

}  // namespace pw
