/*
 * Turns the mouse-down and mouse-up callbacks into a flag that other code can poll through a
 * static handle, which Start overwrites with its own component.
 */
#include "characters/onmouse_mic_press.h"

#include "platform/core/Registry.h"

namespace pw {

Handle<onmouse_mic_press> onmouse_mic_press::instance;

void onmouse_mic_press::Start() { instance = this; }

void onmouse_mic_press::OnMouseDown() { press = true; }

void onmouse_mic_press::OnMouseUp() { press = false; }

PW_REGISTER(onmouse_mic_press) {
    using M = onmouse_mic_press;
    t.field("press", &M::press).state("instance", [](const M&) { return WriteCtx{}.ref(M::instance.get()); });
}

}  // namespace pw
