/*
 * Moves the object with the pointer by storing the gap between the two at the press and adding it
 * back on a drag step, and raises an event at press, move and release. held_ marks the time from
 * press to release, so that a disable in mid-drag can tell the cursor is still hidden.
 */
#include "interaction/Drag.h"

#include "platform/core/Registry.h"
#include "platform/input/Input.h"

namespace pw {

void Drag::OnMouseDown() {
    Vec3 p;
    // With the object at x 5 and the pointer at x 4 the offset is 1, so a drag to 7 puts the
    // object at 8 and it does not jump to the pointer.
    if (dragkit::PointerWorld(screenPoint.z, p, "Drag")) offset = transform()->position() - p;
    Cursor::setVisible(false);
    held_ = true;
    ActionDownEvent.raise();
}

void Drag::OnMouseDrag() {
    Vec3 p;
    if (!dragkit::PointerWorld(screenPoint.z, p, "Drag")) return;
    transform()->setPosition(p + offset);
    ActionMoveEvent.raise();
}

void Drag::OnMouseUp() {
    Cursor::setVisible(true);
    // Cleared before the event, so a listener that disables this object does not make OnDisable
    // show the cursor a second time.
    held_ = false;
    ActionUpEvent.raise();
}

// Switched off or destroyed in the hand, the release never comes: give the cursor back here.
void Drag::OnDisable() {
    if (!held_) return;
    held_ = false;
    Cursor::setVisible(true);
}

PW_REGISTER(Drag) { Drag::reflect(t); }

void Drag::reflect(TypeBuilder<Drag>& t) {
    using D = Drag;
    t.state("screenPoint", &D::screenPoint)
        .state("offset", &D::offset)
        .state("ActionDownEvent", [](const D& d) { return d.ActionDownEvent.size(); })
        .state("ActionMoveEvent", [](const D& d) { return d.ActionMoveEvent.size(); })
        .state("ActionUpEvent", [](const D& d) { return d.ActionUpEvent.size(); });
}

}  // namespace pw
