/*
 * While isStart is set, Update walks the girl left to Left_X_Pos, turns her, walks her back to
 * Right_X_Pos, then stops and fires PickIce. The flags left and right tell which leg she is on,
 * and tempScale holds the signed x scale that is flipped at each turn. A leg goes on only while
 * the sign agrees with it, positive for left and negative for right.
 */
#include "places/home_town/GirlCharMove.h"

#include "platform/anim/Animator.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"

namespace pw {

void GirlCharMove::setScaleX(float x) {
    Vec3 s = transform()->localScale();
    s.x = x;
    transform()->setLocalScale(s);
}

void GirlCharMove::Update() {
    if (!isStart) return;
    Transform* t = transform();
    if (left) {
        const Vec3 p = t->localPosition();
        if (t->localScale().x > 0 && p.x > Left_X_Pos) {
            // Scaled by the frame time, so a speed of 300 is 300 units a second: a 0.02 s frame
            // moves her 6.
            t->setLocalPosition({p.x - MovingSpeed * Time::deltaTime(), p.y, p.z});
        } else {
            // Changing the flags here lets the block below begin the way back in the same frame.
            left = false;
            right = true;
            tempScale = -tempScale;
            setScaleX(tempScale);
            ToolIceImageOff();
        }
    }
    if (right) {
        const Vec3 p = t->localPosition();
        if (t->localScale().x < 0 && p.x < Right_X_Pos) {
            t->setLocalPosition({p.x + MovingSpeed * Time::deltaTime(), p.y, p.z});
            return;
        }
        isStart = false;
        if (auto* anim = GetComponent<Animator>()) anim->SetTrigger("PickIce");
        else Debug::LogWarning("GirlCharMove on '" + name() + "' has no animator");
        // The second flip of the round: a tempScale of 1 became -1 at the left end and is 1 again
        // here, ready for the next MovingStart.
        tempScale = -tempScale;
        left = true;
        right = false;
        setScaleX(tempScale);
    }
}

void GirlCharMove::MovingStart() { isStart = true; }

void GirlCharMove::PickIce2() {
    if (Image* i = toolice.get()) i->setEnabled(true);
}

void GirlCharMove::ToolIceImageOff() {
    if (Image* i = toolice.get()) i->setEnabled(false);
}

void GirlCharMove::ChangeDirection() {
    // Kept because left is overwritten before right is set; the two end up opposite whatever right
    // held before.
    const bool wasLeft = left;
    left = !left;
    right = wasLeft;
    tempScale = -tempScale;
    const Vec3 s = transform()->localScale();
    transform()->setLocalScale({tempScale, s.y, 0.0f});
}

PW_REGISTER(GirlCharMove) {
    using C = GirlCharMove;
    t.field("Left_X_Pos", &C::Left_X_Pos)
        .field("Right_X_Pos", &C::Right_X_Pos)
        .field("tempScale", &C::tempScale)
        .field("MovingSpeed", &C::MovingSpeed)
        .field("left", &C::left)
        .field("right", &C::right)
        .field("isStart", &C::isStart)
        .field("toolice", &C::toolice)
        .method("MovingStart", &C::MovingStart)
        .method("PickIce2", &C::PickIce2)
        .method("ToolIceImageOff", &C::ToolIceImageOff)
        .method("ChangeDirection", &C::ChangeDirection);
}

}  // namespace pw
