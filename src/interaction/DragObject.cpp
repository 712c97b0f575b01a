/*
 * Drags a target at the screen depth it had when pressed and keeps its x and y within world
 * limits. The press stores the depth and the grab offset that the later drag steps reuse. The
 * particle effect starts at the press, starts again during the drag if it has ended, and stops at
 * the release.
 */
#include "interaction/DragObject.h"

#include "interaction/Drag_Generic.h"
#include "platform/camera/Camera.h"
#include "platform/core/Registry.h"
#include "platform/particles/ParticleSystem.h"

namespace pw {

void DragObject::Start() {
    if (!targetObject.get()) targetObject = transform();
}

// Before Start has run the object still moves itself.
Transform* DragObject::target() {
    Transform* t = targetObject.get();
    return t ? t : transform();
}

void DragObject::EffectOn() {
    if (ParticleSystem* e = objectEffect.get(); e && !e->isPlaying()) e->Play();
}

void DragObject::OnMouseDown() {
    EffectOn();
    Transform* t = target();
    // The depth is needed to turn the flat pointer position back into a world point in the
    // target's own plane; without a main camera the former value stays.
    if (Camera* cam = Camera::main()) zCoordinate = cam->WorldToScreenPoint(t->position()).z;
    Vec3 p;
    if (dragkit::PointerWorld(zCoordinate, p, "DragObject")) offset = t->position() - p;
}

namespace {
// The low limit is tested first, so crossed limits still give a result: with lo 3 and hi 1, a
// value of 2 becomes 3 and a value of 5 becomes 1.
float clampLowFirst(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
}  // namespace

void DragObject::OnMouseDrag() {
    EffectOn();
    Vec3 p;
    if (!dragkit::PointerWorld(zCoordinate, p, "DragObject")) return;
    p = p + offset;
    // The position is worked out from the pointer each time, so overshoot does not build up. With
    // maxPosX 2, a wanted x of 3 gives 2. Limits left at 0 pin the target to x 0, y 0; z has no
    // limit.
    target()->setPosition({clampLowFirst(p.x, minPosX, maxPosX), clampLowFirst(p.y, minPosY, maxPosY), p.z});
}

void DragObject::OnMouseUp() {
    if (ParticleSystem* e = objectEffect.get()) e->Stop();
}

PW_REGISTER(DragObject) { DragObject::reflect(t); }

void DragObject::reflect(TypeBuilder<DragObject>& t) {
    using D = DragObject;
    t.field("targetObject", &D::targetObject)
        .field("objectEffect", &D::objectEffect)
        .field("maxPosX", &D::maxPosX)
        .field("minPosX", &D::minPosX)
        .field("maxPosY", &D::maxPosY)
        .field("minPosY", &D::minPosY)
        .state("offset", &D::offset)
        .state("zCoordinate", &D::zCoordinate);
}

}  // namespace pw
