/*
 * A click flips the fridge between its open and closed pictures and passes the new state to its
 * shelves' colliders. The shelf switch is a free function that takes the calling component, so its
 * warnings can name whichever fridge used it.
 */
#include "places/home_town/DoorScript1.h"

#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider2D.h"

namespace pw {

void switchFridgeShelves(const std::vector<Handle<GameObject>>& fridgeShelfs, bool status, const Component& fridge) {
    for (const Handle<GameObject>& handle : fridgeShelfs) {
        GameObject* shelf = handle.get();
        if (!shelf) {
            Log::warning(fridge.typeName() + " on \"" + fridge.name() + "\": a shelf of fridgeShelfs is not set");
            // A shelf that is not set is reported and skipped, and the remaining ones are still
            // switched.
            continue;
        }
        for (Transform* child : shelf->transform()->children())
            if (auto* box = child->gameObject()->GetComponent<BoxCollider2D>()) box->setEnabled(status);
        if (auto* box = shelf->GetComponent<BoxCollider2D>()) box->setEnabled(status);
        else Log::warning(fridge.typeName() + " on \"" + fridge.name() + "\": shelf \"" + shelf->name + "\" has no box collider");
    }
}

namespace {
void show(const Handle<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

void DoorScript1::DoorClicked() {
    GameObject* open = fridgeOpen.get();
    // Both pictures are needed before anything changes, so the fridge cannot vanish by hiding one
    // with no other to show.
    if (!open || !fridgeClose.get()) {
        Log::warning("DoorScript1 on \"" + name() + "\": fridgeOpen or fridgeClose is not set");
        return;
    }
    // Read before the swap: an open fridge gives true, so its open picture goes, the closed one
    // comes and the colliders go off.
    const bool closing = open->activeSelf();
    show(fridgeOpen, !closing);
    show(fridgeClose, closing);
    DoorColliderController(!closing);
}

void DoorScript1::DoorColliderController(bool status) { switchFridgeShelves(fridgeShelfs, status, *this); }

PW_REGISTER(DoorScript1) {
    t.field("fridgeShelfs", &DoorScript1::fridgeShelfs)
        .field("fridgeOpen", &DoorScript1::fridgeOpen)
        .field("fridgeClose", &DoorScript1::fridgeClose)
        .method("DoorClicked", &DoorScript1::DoorClicked)
        .method("DoorColliderController", &DoorScript1::DoorColliderController);
}

}  // namespace pw
