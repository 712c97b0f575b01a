/*
 * Handles presses on a food by stamping a bite mark at the touch point and raising events for its
 * listeners. A press stores the food's position in setPosOnUP, which all foods share, and the
 * release puts the food back there. TouchToWorld does the conversion from screen to world, and
 * other touch scripts can call it too.
 */
#include "characters/Eating_scene.h"

#include <sstream>

#include "characters/FinalScene.h"
#include "platform/camera/Camera.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"

namespace pw {

RunStatic<Vec2> Eating_scene::setPosOnUP;

bool TouchToWorld(Vec3 screenPoint, Vec3& out, const char* who) {
    Camera* cam = Camera::main();
    if (!cam) {
        Debug::LogWarning(std::string(who) + ": no main camera, so the touch is not placed");
        return false;
    }
    Vec3 touch = Input::mousePosition();
    // Only the depth comes from screenPoint; x and y are the pointer's. Without a camera `out` is
    // left untouched.
    out = cam->ScreenToWorldPoint({touch.x, touch.y, screenPoint.z});
    return true;
}

void Eating_scene::OnMouseDown() {
    Vec3 at = transform()->position();
    // Stored before any early return, because the release moves the food here even when the press
    // stamped nothing.
    setPosOnUP = {at.x, at.y};
    Vec3 w;
    if (!TouchToWorld(screenPoint, w, "Eating_scene")) return;
    std::ostringstream s;
    s << "(" << w.x << ", " << w.y << ", " << w.z << ")";
    Debug::Log(s.str());
    if (!StampBiteMark(w.x, w.y, "Eating_scene")) return;
    GameObject* again = GameObject::Find("eat_again");
    if (!again) {
        Debug::LogWarning("Eating_scene on '" + name() + "': no object \"eat_again\" to hide");
        return;
    }
    // Scaled to zero but left active, so the next press can still find it by name. Listeners hear
    // of the press only after this step.
    again->transform()->setLocalScale({0, 0, 0});
    ActionDownEvent.raise();
}

void Eating_scene::OnMouseDrag() { ActionMoveEvent.raise(); }

void Eating_scene::OnMouseUp() {
    Cursor::setVisible(true);
    transform()->setPosition({setPosOnUP->x, setPosOnUP->y, 0.0f});
    ActionUpEvent.raise();
}

PW_REGISTER(Eating_scene) { Eating_scene::reflect(t); }

void Eating_scene::reflect(TypeBuilder<Eating_scene>& t) {
    using E = Eating_scene;
    // Events show their listener count.
    t.state("screenPoint", &E::screenPoint)
        .state("ActionDownEvent", [](const E& e) { return e.ActionDownEvent.size(); })
        .state("ActionMoveEvent", [](const E& e) { return e.ActionMoveEvent.size(); })
        .state("ActionUpEvent", [](const E& e) { return e.ActionUpEvent.size(); })
        .state("setPosOnUP", [](const E&) { return FieldCodec<Vec2>::write(setPosOnUP.get(), WriteCtx{}); });
}

}  // namespace pw
