/*
 * rise() and sink() keep each other going through leg(): the end of one leg starts the opposite
 * one. Update() takes no part in the flight and only logs the position, every frame, while
 * showPosition is on.
 */
#include "shell/effects/SmallAirBalloonFly.h"

#include <sstream>

#include "platform/anim/Tween.h"
#include "platform/core/Registry.h"

namespace pw {

void SmallAirBalloonFly::Start() {
    // Replaces the scene's own placement, so the first leg starts from the bottom of the band.
    transform()->setLocalPosition({Random::Range(x_lower, x_max), y_lower, 0.0f});
    rise();
}

void SmallAirBalloonFly::Update() {
    if (!showPosition) return;
    const Vec3 p = transform()->localPosition();
    std::ostringstream s;
    s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    Debug::Log(s.str());
}

void SmallAirBalloonFly::rise() { leg(y_max, &SmallAirBalloonFly::sink); }
void SmallAirBalloonFly::sink() { leg(y_lower, &SmallAirBalloonFly::rise); }

void SmallAirBalloonFly::leg(float y, void (SmallAirBalloonFly::*next)()) {
    const float x = Random::Range(x_lower, x_max);
    // Drawn apart from x, so the pace varies: a band 60 high is climbed at 12 to 20 units a second
    // on average.
    const float seconds = Random::Range(3.0f, 5.0f);
    // The callback holds a handle, not a bare pointer: if the balloon is gone when the leg ends,
    // the chain simply stops.
    Handle<SmallAirBalloonFly> self(this);
    // Our pick for the ease these legs leave open: the tweening service's default, out-quad.
    Tween::LocalMoveTo(transform(), {x, y, 0.0f}, seconds).SetEase(kDefaultEase).OnComplete([self, next] {
        if (SmallAirBalloonFly* b = self.get()) (b->*next)();
    });
}

PW_REGISTER(SmallAirBalloonFly) {
    t.field("x_lower", &SmallAirBalloonFly::x_lower)
        .field("x_max", &SmallAirBalloonFly::x_max)
        .field("y_lower", &SmallAirBalloonFly::y_lower)
        .field("y_max", &SmallAirBalloonFly::y_max)
        .field("showPosition", &SmallAirBalloonFly::showPosition);
}

}  // namespace pw
