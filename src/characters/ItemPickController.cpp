#include "characters/ItemPickController.h"

#include "characters/QuillbyCharacters.h"
#include "interaction/DragAndDropTarvo.h"

namespace pw {

const char* PickHolderTypeName(PickHolderType t) {
    switch (t) {
        case PickHolderType::notSet: return "notSet";
        case PickHolderType::hand: return "hand";
        case PickHolderType::mask: return "mask";
        case PickHolderType::hat: return "hat";
    }
    return "notSet";
}

void ItemPickController::Start() { drag = FindObjectOfType<DragAndDropTarvo>(); }

PW_REGISTER(ItemPickController) {
    t.field("pickHolderType", &ItemPickController::pickHolderType)
        .field("isPickingItem", &ItemPickController::isPickingItem)
        .field("Object2BePicked", &ItemPickController::Object2BePicked)
        .field("myParentCharcter", &ItemPickController::myParentCharcter);
}

}  // namespace pw
