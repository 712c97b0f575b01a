/*
 * The alpha of a slot's image is its whole state: 0 is empty, 0.5 is a preview and 1 is filled.
 * Pressing the piece previews it in every slot not yet filled, and releasing it clears those
 * previews. Touching a slot fills it and hides the piece.
 */
#include "places/home_town/DiamondColliderController.h"

#include "platform/core/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Image.h"

namespace pw {

namespace {
// The exact comparison works because a filled slot's alpha is set to the literal 1, not added up
// in steps.
bool filled(const Image& slot) { return slot.color.a == 1.0f; }
}  // namespace

void DiamondColliderController::OnMouseDown() {
    const Image* own = GetComponent<Image>();
    for (const Handle<Image>& h : tempDiamonds) {
        Image* slot = h.get();
        if (!slot || filled(*slot)) continue;
        slot->sprite = own ? own->sprite : nullptr;
        slot->SetNativeSize();
        slot->color = Color{1, 1, 1, 0.5f};
    }
}

void DiamondColliderController::clearPreviews() {
    for (const Handle<Image>& h : tempDiamonds)
        if (Image* slot = h.get(); slot && !filled(*slot)) slot->color = Color{1, 1, 1, 0};
}

void DiamondColliderController::OnMouseUp() { clearPreviews(); }

void DiamondColliderController::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    GameObject* go = other->gameObject();
    Debug::Log(go->name);
    Transform* parent = go->transform()->parent();
    if (!parent || parent->gameObject()->name != "DiamondPlace") return;
    Debug::Log("Place");
    // With its collider off, the filled slot cannot take another piece.
    other->setEnabled(false);
    // Only the alpha changes here; the sprite is the one the slot already has. It must reach 1
    // before clearPreviews runs, or the slot would be blanked with the others.
    if (Image* slot = go->GetComponent<Image>()) slot->color = Color{1, 1, 1, 1};
    else Debug::LogWarning("DiamondColliderController: slot '" + go->name + "' has no image");
    gameObject()->SetActive(false);
    clearPreviews();
}

PW_REGISTER(DiamondColliderController) {
    t.field("tempDiamonds", &DiamondColliderController::tempDiamonds);
}

}  // namespace pw
