/*
 * Makes the bed's layout values, sheet image and two sprites known to the registry by name; the
 * component has no behaviour of its own, so these registrations are all there is.
 */
#include "characters/BedController.h"

#include "platform/core/Registry.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"

namespace pw {

PW_REGISTER(BedController) {
    t.field("parentPosition", &BedController::parentPosition)
        .field("childPosition", &BedController::childPosition)
        .field("parentScale", &BedController::parentScale)
        .field("childScale", &BedController::childScale)
        .field("bedSheet", &BedController::bedSheet)
        .field("normal", &BedController::normal)
        .field("sleeping", &BedController::sleeping);
}

}  // namespace pw
