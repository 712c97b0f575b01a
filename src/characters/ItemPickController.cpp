/*
 * Takes a dragged item into this holder once it has been let go over it. The enter callback
 * remembers the dragged object, the stay callback waits for the drag to end and compares the
 * item's kind with the holder's, and Take then parents the item and stills its physics.
 * isPickingItem keeps the holder to one item, and the drag controller's record of the last drop
 * ties the release to the remembered object.
 */
#include "characters/ItemPickController.h"

#include <cstring>

#include "characters/QuillbyCharacters.h"
#include "interaction/DragAndDropTarvo.h"
#include "interaction/GroundDetect.h"
#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Image.h"

namespace pw {

// These spellings are compared with those of ItemTypeName in OnTriggerStay2D, so changing one here
// stops that kind from being picked up.
const char* PickHolderTypeName(PickHolderType t) {
    switch (t) {
        case PickHolderType::notSet: return "notSet";
        case PickHolderType::hand: return "hand";
        case PickHolderType::mask: return "mask";
        case PickHolderType::hat: return "hat";
    }
    return "notSet";
}

// One flag serves every message: after the first warning this holder stays silent, even about a
// different problem.
void ItemPickController::warnOnce(const std::string& text) {
    if (warned_) return;
    warned_ = true;
    Debug::LogWarning("ItemPickController on '" + name() + "': " + text);
}

void ItemPickController::Start() {
    if (!myParentCharcter) Debug::LogError("Character Not Define");
    drag = FindObjectOfType<DragAndDropTarvo>();
}

// Falls back to the shared instance when the handle from Start is empty. The result can still be
// null, so callers test it.
DragAndDropTarvo* ItemPickController::dragController() const {
    if (DragAndDropTarvo* d = drag.get()) return d;
    return DragAndDropTarvo::Instance().get();
}

void ItemPickController::Update() {
    if (auto* box = GetComponent<BoxCollider2D>()) box->setIsTrigger(true);
}

void ItemPickController::OnTriggerEnter2D(Collider2D* other) {
    QuillbyCharacters* owner = myParentCharcter.get();
    DragAndDropTarvo* d = dragController();
    if (!owner || owner->inPanel || !d) return;
    GameObject* o = other->gameObject();
    if (o == d->draggedObject.get()) Object2BePicked = o;
}

void ItemPickController::OnTriggerStay2D(Collider2D* other) {
    QuillbyCharacters* owner = myParentCharcter.get();
    if (!owner || owner->inPanel || owner->isSleeping || isPickingItem) return;
    GameObject* o = other->gameObject();
    auto* record = o->GetComponent<GroundDetect>();
    if (!record) return;
    // Matched by name: notSet and itemNotDefine never match anything.
    if (std::strcmp(ItemTypeName(record->itemType), PickHolderTypeName(pickHolderType)) != 0) return;
    Debug::Log("1");
    DragAndDropTarvo* d = dragController();
    if (!d || d->draggedObject || d->recenetDropObject.get() != Object2BePicked.get()) return;
    Debug::Log("2");
    Take(o);
}

// Both refusals come before the first change, so an item that is not taken keeps its state. The
// caller has already made sure that the item has a GroundDetect, which is used below without a
// test.
void ItemPickController::Take(GameObject* item) {
    auto* body = item->GetComponent<Rigidbody2D>();
    if (!body) {
        warnOnce("'" + item->name + "' has no Rigidbody2D; not taken");
        return;
    }
    Transform* it = item->transform();
    if (pickHolderType == PickHolderType::hat) {
        Image* own = item->GetComponent<Image>();
        Image* worn = it->childCount() > 0 ? it->GetChild(0)->gameObject()->GetComponent<Image>() : nullptr;
        if (!own || !worn) {
            warnOnce("the hat '" + item->name + "' needs an Image on itself and on its child 0; not taken");
            return;
        }
        own->setEnabled(false);
        worn->setEnabled(true);
    }
    item->setLayer(9);
    it->SetParent(transform(), true);
    if (auto* box = item->GetComponent<BoxCollider2D>()) box->setIsTrigger(true);
    body->setGravityScale(0.0f);
    body->setVelocity({0, 0});
    body->setBodyType(RigidbodyType2D::Kinematic);
    // Scale and position are relative to the parent, so they are set after SetParent; set earlier,
    // they would be recomputed to keep the world pose.
    it->setLocalScale({1, 1, 1});
    Debug::Log("3");
    it->setLocalPosition(item->tag == "Glove" ? Vec3{-0.1f, -78.6f, 0} : Vec3{0, 0, 0});
    auto* record = item->GetComponent<GroundDetect>();
    record->pickedBy = this;
    record->isGrounded = true;
    isPickingItem = true;
}

void ItemPickController::OnTriggerExit2D(Collider2D*) {
    QuillbyCharacters* owner = myParentCharcter.get();
    if (owner && !owner->inPanel) {
        Object2BePicked = nullptr;
        if (DragAndDropTarvo* d = dragController()) d->recenetDropObject = nullptr;
    }
    // Whatever collider left, the holder counts as free only when it has no child; something
    // brushing past does not free a holder that still carries its item.
    if (transform()->childCount() == 0) isPickingItem = false;
}

PW_REGISTER(ItemPickController) { ItemPickController::reflect(t); }

void ItemPickController::reflect(TypeBuilder<ItemPickController>& t) {
    using I = ItemPickController;
    t.field("pickHolderType", &I::pickHolderType)
        .field("isPickingItem", &I::isPickingItem)
        .field("Object2BePicked", &I::Object2BePicked)
        .field("myParentCharcter", &I::myParentCharcter)
        .state("drag", &I::drag);
}

}  // namespace pw
