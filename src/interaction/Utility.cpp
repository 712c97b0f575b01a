/*
 * Answers questions about touches: whether a single one has just begun on a given collider, where
 * it is in the world, and which collider lies in a box. Click tests and position reads go through
 * touchWorld, which needs a main camera. The click result, phase and position are also kept in the
 * statics.
 */
#include "interaction/Utility.h"

#include "platform/camera/Camera.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace pw {

RunStatic<bool> Utility::status{false};
RunStatic<TouchPhase> Utility::touchPhase{TouchPhase::Began};
RunStatic<Vec2> Utility::previousPositionVector2{Vec2{0, 0}};
RunStatic<int64_t> Utility::previousTimeInMilliSeconds{0};
RunStatic<Vec2> Utility::vector2D_getPositonVector2{Vec2{0, 0}};
RunStatic<Vec2> Utility::vector2D_getDeltaPositonVector2{Vec2{0, 0}};

namespace {
// Reads touch 0, so callers first check that there is one. Without a camera it returns false and
// leaves out unset.
bool touchWorld(Vec2& out) {
    Camera* cam = Camera::main();
    if (!cam) {
        InputSystem::get().warnOnce("Utility.camera", "Utility: no main camera; touches are not placed");
        return false;
    }
    const Vec2 px = Input::GetTouch(0).position;
    const Vec3 w = cam->ScreenToWorldPoint({px.x, px.y, 0});
    out = {w.x, w.y};
    return true;
}
}  // namespace

bool Utility::clicked(Collider2D* collider2D, int layers) {
    bool hit = false;
    if (Input::touchCount() == 1 && Input::GetTouch(0).phase == TouchPhase::Began) {
        Vec2 p;
        if (touchWorld(p)) {
            // The query yields one collider, so where several overlap at the point only the one
            // returned counts as clicked.
            Collider2D* first = Physics2D::OverlapPoint(p, layers);
            hit = first && first == collider2D;
        }
    }
    // Written on a miss too, so status does not keep an older click.
    status = hit;
    return hit;
}

bool Utility::isClicked_2D(Collider2D* collider2D) { return clicked(collider2D, Physics2D::DefaultRaycastLayers); }

bool Utility::isClicked_2Dlayer(Collider2D* collider2D, int layerToDetect) { return clicked(collider2D, layerToDetect); }

bool Utility::isTouched() { return Input::touchCount() == 1; }

Vec2 Utility::getPositionVector2() {
    Vec2 p;
    // Unless exactly one touch can be placed, the last stored position is returned, (0, 0) at
    // first.
    if (Input::touchCount() == 1 && touchWorld(p)) vector2D_getPositonVector2 = p;
    return vector2D_getPositonVector2.get();
}

Vec2 Utility::getDeltaPositionVector2() { return vector2D_getDeltaPositonVector2.get(); }

TouchPhase Utility::getTouched_Phase2D(int touchedIndex) {
    touchPhase = Input::GetTouch(touchedIndex).phase;
    return touchPhase.get();
}

Collider2D* Utility::getCollider2DFromOverlapArea(Collider2D* pCollider2D, int layerToDetect) {
    if (!pCollider2D) return nullptr;
    const Vec3 c = pCollider2D->transform()->position();
    const Rect b = pCollider2D->bounds();
    // Half sizes around the transform's position: a 2 by 1 box at (5, 3) searches from (4, 2.5) to
    // (6, 3.5).
    const Vec2 e{b.width * 0.5f, b.height * 0.5f};
    return Physics2D::OverlapArea({c.x - e.x, c.y - e.y}, {c.x + e.x, c.y + e.y}, layerToDetect);
}

}  // namespace pw
