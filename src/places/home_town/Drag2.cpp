/*
 * Pressing stores the gap between the pen and the pointer in offset, and each drag step adds it
 * back, so the pen keeps its place under the finger instead of jumping its centre there. The press
 * also raises chking, which Drag1 reads before it stamps, and the release lowers it.
 */
#include "places/home_town/Drag2.h"

#include "interaction/DragAndDropTarvo.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"

namespace pw {

Handle<Drag2> Drag2::instance;

void Drag2::Start() {
    instance = this;
    Input::setMultiTouchEnabled(false);
}

void Drag2::OnMouseDown() {
    // When PointerWorld fails, offset keeps its former value and the press still counts.
    if (Vec3 w; dragkit::PointerWorld(screenPoint.z, w, "Drag2")) offset = transform()->position() - w;
    dragkit::ScrollLock(drag.get(), false, "Drag2");
    chking = true;
    ActionDownEvent.raise();
}

void Drag2::OnMouseDrag() {
    if (Vec3 w; dragkit::PointerWorld(screenPoint.z, w, "Drag2")) transform()->setPosition(w + offset);
    ActionMoveEvent.raise();
}

void Drag2::OnMouseUp() {
    Cursor::setVisible(true);
    chking = false;
    ActionUpEvent.raise();
}

PW_REGISTER(Drag2) {
    using C = Drag2;
    t.field("screenPoint", &C::screenPoint)
        .field("offset", &C::offset)
        .field("chking", &C::chking)
        .field("drag", &C::drag)
        .state("instance", [](const C&) { return Drag2::instance.get() ? Drag2::instance->name() : std::string(); });
}

}  // namespace pw
