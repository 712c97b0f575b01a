/*
 * Each frame the cell tests the pointer against its own colliders and, on a hit, runs PointerOver.
 * That copies the dot template to the position of the pen in Drag2::instance, provided the pen's
 * chking flag is up; Drag2 raises it on press and lowers it on release. The move event goes out on
 * a hit whether or not a dot was stamped.
 */
#include "places/home_town/Drag1.h"

#include "platform/camera/Camera.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"

namespace pw {

bool Drag1::pointerOver() const {
    Camera* cam = Camera::main();
    if (!cam) return false;
    const Vec3 m = Input::mousePosition();
    const Vec2 w = cam->ScreenToWorldPoint({m.x, m.y, 0.0f}).xy();
    for (const Collider2D* c : GetComponents<Collider2D>())
        if (c->isActiveAndEnabled() && c->OverlapPoint(w)) return true;
    return false;
}

void Drag1::Update() {
    if (pointerOver()) PointerOver();
}

void Drag1::PointerOver() {
    Drag2* p = Drag2::instance.get();
    if (p && p->chking) {
        if (GameObject* tmpl = dot.get()) {
            const Vec3 tip = p->transform()->position();
            GameObject* stamp = Instantiate(tmpl, Vec3{tip.x, tip.y, 0.0f});
            stamp->transform()->setRotationZ(0.0f);
            if (GameObject* b = board.get()) stamp->transform()->SetParent(b->transform(), true);
            // Set after the parenting, so 0.02 is measured in the board's scale when there is a
            // board.
            stamp->transform()->setLocalScale({0.02f, 0.02f, 0.0f});
        } else {
            Debug::LogWarning("Drag1 on '" + name() + "' has no dot template");
        }
    }
    ActionMoveEvent.raise();
}

PW_REGISTER(Drag1) {
    using C = Drag1;
    t.field("dot", &C::dot).field("board", &C::board).field("pen", &C::pen);
}

}  // namespace pw
