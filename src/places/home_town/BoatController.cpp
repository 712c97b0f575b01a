#include "places/home_town/BoatController.h"
#include "platform/core/Registry.h"

namespace pw {

PW_REGISTER(BoatController) {
    t.field("parentPosition", &BoatController::parentPosition)
        .field("childPosition", &BoatController::childPosition)
        .field("parentScale", &BoatController::parentScale)
        .field("childScale", &BoatController::childScale);
}

}  // namespace pw
