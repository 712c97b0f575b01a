/*
 * Free functions with no state: takeOver frees an item from the drag controller and stills it,
 * holding tells whether it still exists, and copyBack clones it under the controller's ItemParent,
 * leaving the original to the caller.
 */
#include "places/home_town/PlaygroundItems.h"

#include <string>

#include "interaction/DragAndDropTarvo.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Image.h"

namespace pw::playground {

bool holding(const Handle<GameObject>& held) {
    GameObject* g = held.get();
    // A handle can still resolve to an object already marked for destruction, so both tests are
    // needed.
    return g && !g->isMarkedForDestroy();
}

void takeOver(GameObject* item) {
    if (auto* drag = FindObjectOfType<DragAndDropTarvo>()) drag->draggedObject = nullptr;
    if (auto* body = item->GetComponent<Rigidbody2D>()) {
        body->setGravityScale(0.0f);
        body->setVelocity({0, 0});
    }
}

GameObject* copyBack(GameObject* item, const std::string& who) {
    auto* drag = FindObjectOfType<DragAndDropTarvo>();
    GameObject* parent = drag ? drag->ItemParent.get() : nullptr;
    if (!parent) {
        Debug::LogWarning(who + ": no drag-and-drop controller with an ItemParent; '" + item->name +
                          "' is not given back");
        return nullptr;
    }
    GameObject* copy = Instantiate(item, parent->transform());
    if (!copy) return nullptr;
    // A copy starts with the item's own settings, so parts switched off inside the prop must be
    // turned on here.
    if (auto* image = copy->GetComponent<Image>()) image->setEnabled(true);
    if (auto* box = copy->GetComponent<BoxCollider2D>()) box->setEnabled(true);
    return copy;
}

}  // namespace pw::playground
