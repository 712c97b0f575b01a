/*
 * Remembers the balloon's local x and y at the start, sends it up on a tap and puts it back 5 s
 * later.
 */
#include "places/school_castle/flyup.h"

#include "platform/anim/Tween.h"
#include "platform/core/Registry.h"

namespace pw {

void flyup::Start() {
    if (GameObject* b = balon.get()) {
        const Vec3 p = b->transform()->localPosition();
        startpos = {p.x, p.y};
    } else {
        Debug::LogWarning("flyup on '" + name() + "' has no balloon (balon)");
    }
}

void flyup::click1() {
    GameObject* b = balon.get();
    if (!b) {
        Debug::LogWarning("flyup on '" + name() + "' has no balloon (balon)");
        return;
    }
    Tween::MoveY(b->transform(), 10.0f, 1.0f).SetEase(Ease::InBack);
    // The rise takes 1 s, so the balloon stays up for about 4 s more before reset places it at
    // startpos.
    Invoke("reset", 5.0f);
}

void flyup::reset() {
    if (GameObject* b = balon.get()) b->transform()->setLocalPosition({startpos.x, startpos.y, 0});
}

PW_REGISTER(flyup) {
    t.field("balon", &flyup::balon)
        .field("startpos", &flyup::startpos)
        .method("click1", &flyup::click1)
        .method("reset", &flyup::reset);
}

}  // namespace pw
