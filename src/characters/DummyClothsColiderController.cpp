/*
 * Lets a slot take a garment or weight that was just dropped on it, and frees the slot once that
 * object leaves. Trigger contact offers candidates, and the drag controller's state tells a drop
 * from an object merely passing over. Taking one reparents it, stops its fall and sets hasDress,
 * held_ and holding_ together; FreeIfEmptied, run on each update and contact, undoes those three
 * when the object is gone or has another parent.
 */
#include "characters/DummyClothsColiderController.h"

#include "characters/DressController.h"
#include "interaction/DragAndDropTarvo.h"
#include "interaction/GroundDetect.h"
#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Image.h"

namespace pw {

namespace {
Image* childImage(GameObject* o) {
    Transform* t = o->transform();
    return t->childCount() > 0 ? t->GetChild(0)->gameObject()->GetComponent<Image>() : nullptr;
}
bool takeable(GameObject* o) { return o->GetComponent<DressController>() || o->tag == "Weight"; }
}  // namespace

void DummyClothsColiderController::warnOnce(const std::string& text) {
    // One flag covers every text, so after the first warning a different one from this slot is
    // silent too.
    if (warned_) return;
    warned_ = true;
    Debug::LogWarning("DummyClothsColiderController on '" + name() + "': " + text);
}

void DummyClothsColiderController::Start() {
    drag = FindObjectOfType<DragAndDropTarvo>();
    // A slot taken in the scene data holds the garment or weight placed under it.
    if (!hasDress) return;
    Transform* t = transform();
    // The first takeable child wins. If none is found, hasDress stays true with holding_ false,
    // and FreeIfEmptied then never opens the slot.
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* c = t->GetChild(i)->gameObject();
        if (takeable(c)) {
            held_ = c;
            holding_ = true;
            break;
        }
    }
}

DragAndDropTarvo* DummyClothsColiderController::dragController() const {
    if (DragAndDropTarvo* d = drag.get()) return d;
    return DragAndDropTarvo::Instance().get();
}

void DummyClothsColiderController::FreeIfEmptied() {
    if (!hasDress || !holding_) return;
    GameObject* h = held_.get();
    // Being a direct child is the test of still being held, so moving the object to another parent
    // is enough to free the slot.
    if (h && h->transform()->parent() == transform()) return;
    // Its garment was taken away (or is gone): the slot may take one again.
    hasDress = false;
    holding_ = false;
    held_ = nullptr;
}

void DummyClothsColiderController::Update() { FreeIfEmptied(); }

bool DummyClothsColiderController::JustDropped(GameObject* o) const {
    DragAndDropTarvo* d = dragController();
    // Nothing may be in the finger at present, and the last object let go must be this one.
    return d && !d->draggedObject && d->recenetDropObject.get() == o;
}

void DummyClothsColiderController::OnTriggerStay2D(Collider2D* other) {
    // Freed first, so a slot emptied since the last update can take a new object in this same
    // contact.
    FreeIfEmptied();
    if (hasDress || !other) return;
    GameObject* o = other->gameObject();
    if (!o || !JustDropped(o)) return;
    if (o->GetComponent<DressController>()) TakeDress(o);
    else if (o->tag == "Weight") TakeWeight(o);
}

void DummyClothsColiderController::TakeDress(GameObject* o) {
    auto* record = o->GetComponent<GroundDetect>();
    auto* body = o->GetComponent<Rigidbody2D>();
    // Both parts are checked before anything changes, so a refused garment keeps its parent and
    // physics. The contact may offer it again, hence the single warning.
    if (!record || !body) {
        warnOnce("'" + o->name + "' needs a GroundDetect and a Rigidbody2D; not taken");
        return;
    }
    Transform* t = o->transform();
    t->SetParent(transform());
    record->isGrounded = true;
    body->setGravityScale(0.0f);
    body->setVelocity({0, 0});
    if (auto* col = o->GetComponent<Collider2D>()) col->setIsTrigger(true);
    // The offset is local to the slot, so it has to come after the reparenting.
    t->setLocalPosition({0, -114, 0});
    hasDress = true;
    held_ = o;
    holding_ = true;
    t->SetAsFirstSibling();
    if (Image* own = o->GetComponent<Image>()) own->setEnabled(true);
    // On the mannequin the worn image shows and the folded one on child 0 is hidden.
    if (Image* fold = childImage(o)) fold->setEnabled(false);
}

void DummyClothsColiderController::TakeWeight(GameObject* o) {
    auto* record = o->GetComponent<GroundDetect>();
    auto* body = o->GetComponent<Rigidbody2D>();
    if (!record || !body) {
        warnOnce("'" + o->name + "' needs a GroundDetect and a Rigidbody2D; not taken");
        return;
    }
    body->setGravityScale(0.0f);
    body->setVelocity({0, 0});
    record->isGrounded = true;
    hasDress = true;
    held_ = o;
    holding_ = true;
    // A weight is the other way round from a garment: its child image is switched on, and its own
    // is left as it was.
    if (Image* img = childImage(o)) img->setEnabled(true);
    o->transform()->SetParent(transform());
    o->transform()->setLocalPosition({0, -12.5f, 0});
    if (auto* box = o->GetComponent<BoxCollider2D>()) box->setIsTrigger(true);
}

PW_REGISTER(DummyClothsColiderController) {
    using D = DummyClothsColiderController;
    t.field("hasDress", &D::hasDress)
        .state("drag", &D::drag)
        .state("held_", [](const D& d) { return WriteCtx{}.ref(d.held()); })
        .state("holding_", [](const D& d) { return d.holding(); });
}

}  // namespace pw
