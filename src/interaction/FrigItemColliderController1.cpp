/*
 * Turns physics contacts into holding, with the static helpers of FrigItemColliderController doing
 * the work. Start records the size of the first child, Enter and the stay callback have Hold take
 * an item and Fit give child 0 that size, and Update opens or closes the collider from the child
 * count. Start has to run while the original item is still in the slot, because the recorded size
 * comes from it.
 */
#include "interaction/FrigItemColliderController1.h"

#include "interaction/FrigItemColliderController.h"
#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/RectTransform.h"

namespace pw {

using Holder = FrigItemColliderController;

void FrigItemColliderController1::Start() {
    Transform* t = transform();
    // The cast gives null for a child with a plain transform, so an empty slot and a child without
    // a rectangle end alike: a warning, with canFit_ left false and Fit doing nothing.
    auto* first = t->childCount() > 0 ? dynamic_cast<RectTransform*>(t->GetChild(0)) : nullptr;
    if (!first) {
        Debug::LogWarning("FrigItemColliderController1 on '" + name() +
                          "': no first child with a rectangle to take the size from; items keep their own size");
        return;
    }
    scale = {first->localScale().x, first->localScale().y};
    rectscale = first->sizeDelta();
    canFit_ = true;
}

void FrigItemColliderController1::Update() {
    auto* box = GetComponent<BoxCollider2D>();
    if (!box) {
        if (warned_.insert("box").second)
            Debug::LogWarning("FrigItemColliderController1 on '" + name() + "' has no box collider to open and close");
        return;
    }
    // With two or more children neither branch runs and the collider keeps its last state: going
    // from one child to two leaves it off, and it opens again at zero.
    const int n = transform()->childCount();
    if (n == 1) box->setEnabled(false);
    else if (n == 0) box->setEnabled(true);
}

void FrigItemColliderController1::Fit() {
    // Fit works on child 0, whichever item has just landed, so a newcomer behind an older child
    // keeps its own size.
    if (!canFit_ || transform()->childCount() < 1) return;
    Transform* first = transform()->GetChild(0);
    first->setLocalScale({scale.x, scale.y, 0.0f});
    if (auto* rect = dynamic_cast<RectTransform*>(first)) rect->setSizeDelta(rectscale);
    else if (warned_.insert("rect:" + first->gameObject()->name).second)
        Debug::LogWarning("FrigItemColliderController1 on '" + name() + "': '" + first->gameObject()->name +
                          "' has no rectangle to size");
}

void FrigItemColliderController1::Enter(GameObject* o) {
    if (!o || Holder::IsCharacter(o)) return;
    // When Hold refuses an item without a box or body, chk, the sizes and the first child's
    // playback stay untouched.
    if (!Holder::Hold(*this, o, warned_)) return;
    chk = true;
    Fit();
    Holder::PlayFirstChild(transform());
}

void FrigItemColliderController1::OnCollisionEnter2D(const Collision2D& c) { Enter(c.gameObject); }
void FrigItemColliderController1::OnTriggerEnter2D(Collider2D* other) { Enter(other->gameObject()); }

void FrigItemColliderController1::OnCollisionStay2D(const Collision2D& c) {
    GameObject* o = c.gameObject;
    if (!o || o->tag == "Male") return;
    if (o == Holder::ItemInHand()) return;
    // Contact lasts for many physics steps; this test stops an item that is already a child from
    // being held, fitted and logged again on each of them.
    if (o->transform()->parent() == transform()) return;
    Debug::Log("chking");
    if (Holder::Hold(*this, o, warned_)) Fit();
}

void FrigItemColliderController1::Leave(GameObject* o, bool trigger) {
    // chk drops before the tests, so it is cleared even when the object leaving is a character or
    // the slot has no children.
    chk = false;
    if (!o || Holder::IsCharacter(o) || transform()->childCount() < 1) return;
    if (trigger) Debug::Log("trigger_chk");
    Holder::StopFirstChild(transform());
}

void FrigItemColliderController1::OnCollisionExit2D(const Collision2D& c) { Leave(c.gameObject, false); }
void FrigItemColliderController1::OnTriggerExit2D(Collider2D* other) { Leave(other->gameObject(), true); }

PW_REGISTER(FrigItemColliderController1) { FrigItemColliderController1::reflect(t); }

void FrigItemColliderController1::reflect(TypeBuilder<FrigItemColliderController1>& t) {
    using F = FrigItemColliderController1;
    t.field("chk", &F::chk)
        .field("scale", &F::scale)
        .field("rectscale", &F::rectscale)
        .state("temp", &F::temp)
        .state("canFit", &F::canFit_);
}

}  // namespace pw
