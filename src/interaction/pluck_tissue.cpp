#include "interaction/pluck_tissue.h"

#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Image.h"

namespace pw {

GameObject* pluckCopy(Component* pluck) {
    GameObject* source = pluck->gameObject();
    GameObject* copy = Instantiate(source, source->transform()->parent());
    if (!copy) {
        Log::error(pluck->typeName() + " on '" + source->name + "': could not copy the object");
        return nullptr;
    }
    // Name-keyed rules (bins, mouths) must see the source's name, not a clone's.
    copy->name = source->name;
    return copy;
}

void finishPluck(GameObject* copy, Component* pluck) {
    const std::string who = pluck->typeName() + " on '" + pluck->name() + "': ";
    if (auto* box = copy->GetComponent<BoxCollider2D>()) box->setEnabled(true);
    else Log::warning(who + "the copy has no box collider to pick it by");
    if (auto* img = copy->GetComponent<Image>()) img->setEnabled(true);
    else Log::warning(who + "the copy has no image");
    // The copy's own plucking component is its first one of that type, as the source's is.
    if (Component* own = copy->GetComponent(pluck->typeName())) Destroy(own);
}

void pluck_tissue::OnMouseDown() {
    GameObject* copy = pluckCopy(this);
    if (!copy) return;
    tempFish = copy;
    copy->tag = "Untagged";
    finishPluck(copy, this);
}

PW_REGISTER(pluck_tissue) { t.field("tempFish", &pluck_tissue::tempFish); }

}  // namespace pw
