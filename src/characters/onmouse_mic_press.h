#pragma once
// The talking character's mic button: `press` is on while the finger holds the button's collider.
#include "platform/Engine.h"

namespace pw {

class onmouse_mic_press : public Component {
public:
    bool press = false;

    // The button that started last; the talking character reads its `press`.
    static Handle<onmouse_mic_press> instance;

    void Start() override;
    void OnMouseDown() override;
    void OnMouseUp() override;
};

}  // namespace pw
