#pragma once
// Shared bits of the endless little tweens that make arrows, buttons and props look alive.
#include "platform/anim/Tween.h"

namespace pw::loop_tweens {

// Some of them lean the object 5 degrees before they start swinging or bouncing it.
inline void preTurn(Transform* t) { t->setLocalRotationZ(t->localRotationZ() + 5.0f); }

// Endless, there and back.
inline Tween& pingPong(Tween& t, Ease e) { return t.SetEase(e).SetLoops(-1, LoopType::Yoyo); }

}  // namespace pw::loop_tweens
