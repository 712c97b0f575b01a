/*
 * Makes a spot that takes in what touches it, using the static helpers of
 * FrigItemColliderController. Enter takes an item on first contact, the stay callback picks up one
 * that is touching but not yet a child, and Leave stops the first child's playback.
 */
#include "interaction/ItemCollider.h"

#include "interaction/FrigItemColliderController.h"
#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"

namespace pw {

using Holder = FrigItemColliderController;

void ItemCollider::Enter(GameObject* o) {
    // The test comes before Hold, which would otherwise make the surface a child of this spot.
    if (!o || Holder::IsCharacter(o) || o->tag == "surface") return;
    if (!Holder::Hold(*this, o, warned_)) return;
    chk = true;
    Holder::PlayFirstChild(transform());
}

void ItemCollider::OnCollisionEnter2D(const Collision2D& c) {
    if (c.gameObject && c.gameObject->name == "ghost") return;
    Enter(c.gameObject);
}
void ItemCollider::OnTriggerEnter2D(Collider2D* other) { Enter(other->gameObject()); }

void ItemCollider::OnCollisionStay2D(const Collision2D& c) {
    GameObject* o = c.gameObject;
    if (!o || Holder::IsCharacter(o)) return;
    // An item still in the player's hand is left alone, so the spot does not pull it away during a
    // drag.
    if (o == Holder::ItemInHand()) return;
    // A held item keeps touching, so without this test it would be held and logged again on every
    // physics step.
    if (o->transform()->parent() == transform()) return;
    Debug::Log("chking");
    Holder::Hold(*this, o, warned_);
}

void ItemCollider::Leave(GameObject* o, bool trigger) {
    chk = false;
    if (!o || Holder::IsCharacter(o) || o->tag == "surface" || transform()->childCount() < 1) return;
    if (trigger) Debug::Log("trigger_chk");
    Holder::StopFirstChild(transform());
}

void ItemCollider::OnCollisionExit2D(const Collision2D& c) { Leave(c.gameObject, false); }
void ItemCollider::OnTriggerExit2D(Collider2D* other) { Leave(other->gameObject(), true); }

PW_REGISTER(ItemCollider) { ItemCollider::reflect(t); }

void ItemCollider::reflect(TypeBuilder<ItemCollider>& t) { t.field("chk", &ItemCollider::chk).state("temp", &ItemCollider::temp); }

}  // namespace pw
