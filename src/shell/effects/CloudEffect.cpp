/*
 * moveLeft() and Return() call each other without end: one starts the tween and a wait of the same
 * length, the other puts the cloud back and sets off again.
 */
#include "shell/effects/CloudEffect.h"

#include "platform/anim/Tween.h"
#include "platform/core/Registry.h"

namespace pw {

void CloudEffect::moveLeft() {
    StartCoroutine(Return(), "Return");
    Tween::MoveXY(transform(), {finalx, finaly}, time).SetEase(Ease::Linear);
}

Routine CloudEffect::Return() {
    co_await WaitForSeconds(time);
    // The first crossing leaves from wherever the cloud stands when moveLeft() is called; later
    // ones leave from here.
    transform()->setPosition({initialx, initialy, 0.0f});
    moveLeft();
}

PW_REGISTER(CloudEffect) {
    t.field("finalx", &CloudEffect::finalx)
        .field("finaly", &CloudEffect::finaly)
        .field("initialx", &CloudEffect::initialx)
        .field("initialy", &CloudEffect::initialy)
        .field("time", &CloudEffect::time)
        .method("moveLeft", &CloudEffect::moveLeft);
}

}  // namespace pw
