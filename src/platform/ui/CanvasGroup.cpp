/*
 * Registers the four group settings by field name; the component holds only data and has no
 * behaviour here.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/Registry.h"

namespace pw {

PW_REGISTER(CanvasGroup) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace pw
