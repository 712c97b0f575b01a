/*
 * Takes items that touch this object as its children and stops them from falling. Collision and
 * trigger callbacks share Enter and Leave: Enter holds the item, sets chk and plays the first
 * child's particles, and Leave clears chk and can stop them. The stay callback picks up items that
 * are in contact but not yet held, leaving the one in the hand to the drag.
 */
#include "interaction/FrigItemColliderController.h"

#include "interaction/DragAndDropTarvo.h"
#include "platform/core/Registry.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics2D.h"

namespace pw {

bool FrigItemColliderController::IsCharacter(const GameObject* o) {
    return o->tag == "Male" || o->tag == "Female" || o->tag == "Girl" || o->tag == "Boy";
}

// Both components are checked before anything changes, so false means the item is untouched. The
// set remembers names, not objects: two items with the same name give one warning.
bool FrigItemColliderController::Hold(Component& holder, GameObject* o, std::set<std::string>& warned) {
    auto* box = o->GetComponent<BoxCollider2D>();
    auto* body = o->GetComponent<Rigidbody2D>();
    if (!box || !body) {
        if (warned.insert(o->name).second)
            Debug::LogWarning(holder.typeName() + " on '" + holder.name() + "': '" + o->name +
                              "' needs a box collider and a 2D body to be held; left alone");
        return false;
    }
    o->transform()->SetParent(holder.transform(), true);
    box->setIsTrigger(true);
    body->setGravityScale(0.0f);
    body->setVelocity({0, 0});
    return true;
}

// Enter calls this after Hold, so on a holder that had no children the first child is the item
// just taken.
void FrigItemColliderController::PlayFirstChild(Transform* holder) {
    if (holder->childCount() < 1) return;
    if (auto* p = holder->GetChild(0)->gameObject()->GetComponent<ParticleSystem>()) p->Play();
}

void FrigItemColliderController::StopFirstChild(Transform* holder) {
    if (holder->childCount() < 1) return;
    if (auto* p = holder->GetChild(0)->gameObject()->GetComponent<ParticleSystem>()) p->Stop();
}

// Null means either an empty hand or no controller; in both cases the stay callback treats every
// item as free to take.
GameObject* FrigItemColliderController::ItemInHand() {
    DragAndDropTarvo* d = DragAndDropTarvo::Instance().get();
    return d ? d->draggedObject.get() : nullptr;
}

void FrigItemColliderController::Enter(GameObject* o) {
    if (!o || IsCharacter(o)) return;
    if (!Hold(*this, o, warned_)) return;
    chk = true;
    PlayFirstChild(transform());
}

void FrigItemColliderController::OnCollisionEnter2D(const Collision2D& c) { Enter(c.gameObject); }
void FrigItemColliderController::OnTriggerEnter2D(Collider2D* other) { Enter(other->gameObject()); }

void FrigItemColliderController::OnCollisionStay2D(const Collision2D& c) {
    GameObject* o = c.gameObject;
    if (!o || o->tag == "Male") return;
    // The callback repeats while contact lasts, so an item let go while still touching is taken on
    // a later call. The parent test below keeps an item already held from being set up again each
    // time.
    if (o == ItemInHand()) return;
    if (o->transform()->parent() == transform()) return;
    Debug::Log("chking");
    Hold(*this, o, warned_);
}

void FrigItemColliderController::Leave(GameObject* o, bool trigger) {
    chk = false;
    if (!o || IsCharacter(o) || transform()->childCount() < 1) return;
    if (trigger) Debug::Log("trigger_chk");
    StopFirstChild(transform());
}

void FrigItemColliderController::OnCollisionExit2D(const Collision2D& c) { Leave(c.gameObject, false); }
void FrigItemColliderController::OnTriggerExit2D(Collider2D* other) { Leave(other->gameObject(), true); }

PW_REGISTER(FrigItemColliderController) { FrigItemColliderController::reflect(t); }

void FrigItemColliderController::reflect(TypeBuilder<FrigItemColliderController>& t) {
    using F = FrigItemColliderController;
    t.field("chk", &F::chk).field("scale", &F::scale).field("rectscale", &F::rectscale).state("temp", &F::temp);
}

}  // namespace pw
