/*
 * Decides, when a character enters the trigger, whether it is being carried or has been let go. A
 * carried one only makes the box a trigger through openUp, as does anything leaving; a released
 * one is parented to the bicycle and has its body stilled. The drag controller supplies that
 * distinction, so without it nobody is seated.
 */
#include "places/school_castle/cycle_collider.h"

#include "interaction/CarriedCharacter.h"
#include "interaction/DragAndDropTarvo.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "shell/AchievementUpdater.h"

namespace pw {

namespace {
bool isCharacter(const GameObject* o) {
    return o->tag == "Male" || o->tag == "Female" || o->tag == "Boy" || o->tag == "Girl";
}
}  // namespace

void cycle_collider::openUp() {
    if (auto* box = GetComponent<BoxCollider2D>()) box->setIsTrigger(true);
    else Debug::LogWarning("cycle_collider on '" + name() + "' has no box collider of its own");
}

void cycle_collider::OnTriggerEnter2D(Collider2D* other) {
    if (!isCharacter(other->gameObject())) return;
    DragAndDropTarvo* d = drag.get();
    if (!d) {
        Debug::LogWarning("cycle_collider on '" + name() + "' has no drag controller (drag)");
        return;
    }
    // Something in the finger passes through; only a character already let go sits.
    if (d->draggedObject || d->_tempPlayer) {
        openUp();
        return;
    }
    // The character is the object of its body (its child collider touches too).
    Rigidbody2D* body = other->attachedRigidbody();
    // Parenting the body's object moves the whole character; the touching collider may sit on a
    // child, and parenting that alone would tear it from the rest.
    GameObject* rider = body ? body->gameObject() : other->gameObject();
    rider->transform()->SetParent(transform(), true);
    if (body) {
        // Without gravity and leftover speed the rider stays where it was seated instead of
        // falling or drifting off the bicycle.
        body->setGravityScale(0.0f);
        body->setVelocity({0, 0});
    } else {
        Debug::LogWarning("cycle_collider: '" + rider->name + "' has no 2D body to hold still");
    }
}

void cycle_collider::OnTriggerExit2D(Collider2D*) { openUp(); }

void cycle_collider::OnCollisionExit2D(const Collision2D&) { openUp(); }

void cycle_collider::cycle_btn() {
    if (AchievementUpdater* a = AchievementUpdater::Instance.get()) a->Add("Cycle Animate", 50.0f);
}

PW_REGISTER(cycle_collider) {
    t.field("drag", &cycle_collider::drag).method("cycle_btn", &cycle_collider::cycle_btn);
}

}  // namespace pw
