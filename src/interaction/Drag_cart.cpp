/*
 * A press records the pointer and calls ScrollLock with false, each drag event turns the pointer's
 * x change into a world x change, and the release plays a sound and calls ScrollLock with true.
 * The press must come first, because lastmousepos links one event to the next.
 */
#include "interaction/Drag_cart.h"

#include "interaction/DragAndDropTarvo.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"

namespace pw {

void Drag_cart::Start() { drag = FindObjectOfType<DragAndDropTarvo>(); }

void Drag_cart::OnMouseDown() {
    dragkit::ScrollLock(drag.get(), false, "Drag_cart");
    lastmousepos = Input::mousePosition();
    ActionDownEvent.raise();
}

// Pixels move it unscaled but for dragspeed: the scene tunes dragspeed to its camera.
void Drag_cart::OnMouseDrag() {
    const Vec3 m = Input::mousePosition();
    Vec3 p = transform()->position();
    p.x += (m.x - lastmousepos.x) * dragspeed;
    transform()->setPosition(p);
    // Stored after the move, so each event adds just the latest step: with dragspeed 0.01, pointer
    // x going 100, 110, 115 moves the cart by 0.1, then 0.05.
    lastmousepos = m;
}

void Drag_cart::OnMouseUp() {
    dragkit::PlayNamed("cart_s", false, true);
    dragkit::ScrollLock(drag.get(), true, "Drag_cart");
    ActionUpEvent.raise();
}

PW_REGISTER(Drag_cart) { Drag_cart::reflect(t); }

void Drag_cart::reflect(TypeBuilder<Drag_cart>& t) {
    using D = Drag_cart;
    t.state("screenPoint", &D::screenPoint)
        .state("offset", &D::offset)
        .state("ActionDownEvent", [](const D& d) { return d.ActionDownEvent.size(); })
        .state("ActionMoveEvent", [](const D& d) { return d.ActionMoveEvent.size(); })
        .state("ActionUpEvent", [](const D& d) { return d.ActionUpEvent.size(); })
        .state("drag", [](const D& d) { return WriteCtx{}.ref(d.drag.get()); })
        .state("lastmousepos", &D::lastmousepos)
        .field("dragspeed", &D::dragspeed)
        .state("rotationZ", &D::rotationZ);
}

}  // namespace pw
