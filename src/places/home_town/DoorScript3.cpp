/*
 * Registers the inherited fields and methods under this type's own name. A member added to
 * TwoDoorFridge for scene use has to be listed here as well as for DoorScript2.
 */
#include "places/home_town/DoorScript3.h"

#include "platform/core/Registry.h"

namespace pw {

PW_REGISTER(DoorScript3) {
    t.field("fridgeShelfs", &DoorScript3::fridgeShelfs)
        .field("fridgeleftOpen", &DoorScript3::fridgeleftOpen)
        .field("fridgerightOpen", &DoorScript3::fridgerightOpen)
        .field("fridgeleftClose", &DoorScript3::fridgeleftClose)
        .field("fridgerightClose", &DoorScript3::fridgerightClose)
        .method("DoorClicked", &DoorScript3::DoorClicked)
        .method("DoorColliderController", &DoorScript3::DoorColliderController);
}

}  // namespace pw
