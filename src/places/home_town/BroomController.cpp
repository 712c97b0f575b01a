/*
 * Fades a mud patch by one step each time the broom enters its trigger, and puts the broom back
 * when the mouse is released. Start must run first, as it records the resting position and the
 * body that OnMouseUp uses.
 */
#include "places/home_town/BroomController.h"

#include "places/home_town/MudController.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Image.h"

namespace pw {

void BroomController::Start() {
    myPos = transform()->localPosition();
    rb = GetComponent<Rigidbody2D>();
}

void BroomController::OnTriggerEnter2D(Collider2D* other) {
    auto* mud = other->GetComponent<MudController>();
    if (!mud) return;
    auto* img = mud->GetComponent<Image>();
    if (!img) {
        Log::warning("BroomController: the mud patch '" + mud->name() + "' has no image to wipe");
        return;
    }
    // From full alpha this takes about ten strokes; the patch is finished by a later one that
    // finds alpha at or below zero, not by the one that takes it there.
    if (img->color.a > 0.0f) {
        img->color = Color{1, 1, 1, img->color.a - 0.1f};
    } else {
        mud->enabledMud();
        if (auto* box = mud->GetComponent<BoxCollider2D>()) box->setEnabled(false);
    }
}

void BroomController::OnMouseUp() {
    Rigidbody2D* body = rb.checked();
    // Gravity and speed must both be cleared, or the broom would drift away from its place again.
    body->setGravityScale(0);
    body->setVelocity({0, 0});
    transform()->setLocalPosition(myPos);
}

PW_REGISTER(BroomController) { BroomController::reflect(t); }

void BroomController::reflect(TypeBuilder<BroomController>& t) {
    t.field("myPos", &BroomController::myPos)
        .state("rb", [](const BroomController& b) { return WriteCtx{}.ref(b.rb.get()); });
}

}  // namespace pw
