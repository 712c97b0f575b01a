/*
 * Provides shared helpers for pointer conversion, locking the item bar and playing named sounds,
 * and a draggable component built on them. The press stores the grab offset and locks the bar, a
 * move applies the offset and then the local limits, and the release unlocks the bar. An object
 * named bus also switches the menu lights and its own sound, and takes a velocity from the
 * pointer's movement. Update turns its wheels for as long as that velocity has a horizontal part.
 */
#include "interaction/Drag_Generic.h"

#include <cmath>

#include "interaction/DragAndDropTarvo.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/ScrollRect.h"
#include "shell/MainMenu.h"

namespace pw {

namespace dragkit {

// On false, out is left untouched, so callers must test the result before using it. The warning
// key is built from who, so objects that pass the same name share one warning.
bool PointerWorld(float depth, Vec3& out, const char* who) {
    Camera* cam = Camera::main();
    if (!cam) {
        InputSystem::get().warnOnce(std::string(who) + ".camera",
                                    std::string(who) + ": no main camera; the pointer is not followed");
        return false;
    }
    const Vec3 m = Input::mousePosition();
    out = cam->ScreenToWorldPoint({m.x, m.y, depth});
    return true;
}

void ScrollLock(DragAndDropTarvo* drag, bool horizontalOn, const char* who) {
    // A null controller and a controller without a bar are treated alike, so callers can pass an
    // unwired handle's pointer.
    ScrollRect* bar = drag ? drag->CurrentScroll.get() : nullptr;
    if (!bar) {
        InputSystem::get().warnOnce(std::string(who) + ".scroll",
                                    std::string(who) + ": no item bar to lock (drag or its CurrentScroll unset)");
        return;
    }
    bar->horizontal = horizontalOn;
}

// The object is looked up by name on each call, so no pointer is held to something that may since
// have been destroyed.
void PlayNamed(const std::string& objectName, bool play, bool required) {
    GameObject* go = GameObject::Find(objectName);
    AudioSource* a = go ? go->GetComponent<AudioSource>() : nullptr;
    if (!a) {
        if (required)
            InputSystem::get().warnOnce("sound." + objectName,
                                        "no object \"" + objectName + "\" with an audio source; its sound is skipped");
        return;
    }
    if (play)
        a->Play();
    else
        a->Stop();
}

}  // namespace dragkit

Handle<Drag_Generic> Drag_Generic::instance;

// The match is exact: "b7" gives beads_s, while "b11" and "b07" fall through to paper_s, as does
// "bus".
const char* Drag_Generic::PickSoundFor(const std::string& n) {
    if (n == "doors") return "pick_drag";
    for (int i = 1; i <= 10; ++i)
        if (n == "b" + std::to_string(i)) return "beads_s";
    return "paper_s";
}

bool Drag_Generic::isBus() const { return gameObject()->name == "bus"; }

// The object's own right as a unit vector, after turning degrees into radians: at 0 degrees it is
// (1, 0), at 90 degrees about (0, 1). The bus is pushed along it, so a tilted bus drives along its
// tilt.
Vec2 Drag_Generic::RightAxis() const {
    const float r = transform()->rotationZ() * 3.14159265f / 180.0f;
    return {std::cos(r), std::sin(r)};
}

// Outside the main menu there is no menu to light: the bus just drives.
void Drag_Generic::BusLights(bool on) {
    MainMenu* menu = MainMenu::instance.get();
    if (!menu) return;
    if (GameObject* l = menu->lights.get()) l->SetActive(on);
    if (GameObject* h = menu->headlight.get()) h->SetActive(on);
}

void Drag_Generic::Start() { instance = this; }

void Drag_Generic::OnMouseDown() {
    Vec3 p;
    if (dragkit::PointerWorld(screenPoint.z, p, "Drag_Generic")) offset = transform()->position() - p;
    dragkit::PlayNamed(PickSoundFor(gameObject()->name), true);
    if (isBus()) {
        BusLights(true);
        // Plays on top of the pick-up sound above. It is marked as required, so a missing bus_s is
        // warned about, while a missing pick-up sound is skipped silently.
        dragkit::PlayNamed("bus_s", true, true);
    }
    dragkit::ScrollLock(drag.get(), false, "Drag_Generic");
    ActionDownEvent.raise();
}

void Drag_Generic::OnMouseDrag() {
    Vec3 p;
    if (!dragkit::PointerWorld(screenPoint.z, p, "Drag_Generic")) return;
    Transform* t = transform();
    t->setPosition(p + offset);
    // Raised before the limits are applied, so a listener that reads the position here sees the
    // unlimited one.
    ActionMoveEvent.raise();
    Vec3 l = t->localPosition();
    const Vec3 before = l;
    // With max_x 3, a local x of 4 becomes 3 and z becomes 0; inside the box z is kept. The low
    // limit is tested after the high one and wins if they cross. Limits left at 0 hold the object
    // at the local origin.
    if (l.y > max_y) l = {l.x, max_y, 0};
    if (l.y < min_y) l = {l.x, min_y, 0};
    if (l.x > max_x) l = {max_x, l.y, 0};
    if (l.x < min_x) l = {min_x, l.y, 0};
    if (l.x != before.x || l.y != before.y || l.z != before.z) t->setLocalPosition(l);
    if (isBus()) {
        chking = true;
        if (auto* body = GetComponent<Rigidbody2D>()) body->setVelocity(RightAxis() * Input::GetAxis("Mouse X") * 1.0f);
    }
}

void Drag_Generic::Update() {
    if (!isBus()) return;
    auto* body = GetComponent<Rigidbody2D>();
    if (!body) {
        InputSystem::get().warnOnce("Drag_Generic.body." + name(),
                                    "Drag_Generic: the bus '" + name() + "' has no 2D body; it neither drives nor rolls");
        return;
    }
    const float vx = body->velocity().x;
    // A bus with no horizontal speed leaves its wheels alone; this also keeps a standing bus from
    // turning them through the negative branch below.
    if (vx == 0.0f) return;
    // The rate is fixed and only the direction follows vx: moving right with a frame time of 0.02
    // turns the wheels by -10 degrees, moving left by 10.
    const float turn = (vx < 0.0f ? 500.0f : -500.0f) * Time::deltaTime();
    for (GameObject* w : {tyr1.get(), tyr2.get()})
        if (w) w->transform()->setLocalRotationZ(w->transform()->localRotationZ() + turn);
    if (tyr1.get()) Debug::Log("fire");
}

void Drag_Generic::OnMouseUp() {
    dragkit::ScrollLock(drag.get(), true, "Drag_Generic");
    if (isBus()) {
        chking = false;
        dragkit::PlayNamed("bus_s", false, true);
        BusLights(false);
        // Four times the factor used while dragging, which sends the bus rolling on: a pointer
        // movement of 0.5 gives a speed of 2 here against 0.5 during the drag.
        if (auto* body = GetComponent<Rigidbody2D>()) body->setVelocity(RightAxis() * Input::GetAxis("Mouse X") * 4.0f);
    }
    ActionUpEvent.raise();
}

PW_REGISTER(Drag_Generic) { Drag_Generic::reflect(t); }

void Drag_Generic::reflect(TypeBuilder<Drag_Generic>& t) {
    using D = Drag_Generic;
    t.field("drag", &D::drag)
        .field("max_x", &D::max_x)
        .field("min_x", &D::min_x)
        .field("max_y", &D::max_y)
        .field("min_y", &D::min_y)
        .state("screenPoint", &D::screenPoint)
        .state("offset", &D::offset)
        .state("ActionDownEvent", [](const D& d) { return d.ActionDownEvent.size(); })
        .state("ActionMoveEvent", [](const D& d) { return d.ActionMoveEvent.size(); })
        .state("ActionUpEvent", [](const D& d) { return d.ActionUpEvent.size(); })
        .state("instance", [](const D&) { return WriteCtx{}.ref(D::instance.get()); })
        .field("chking", &D::chking)
        .field("tyr1", &D::tyr1)
        .field("tyr2", &D::tyr2);
}

}  // namespace pw
