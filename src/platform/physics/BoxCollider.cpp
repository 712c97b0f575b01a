/*
 * Registers the 3D box collider's fields so scene data can set them.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Registry.h"

namespace pw {

PW_REGISTER(BoxCollider) {
    t.field("center", &BoxCollider::center).field("size", &BoxCollider::size).field("isTrigger", &BoxCollider::isTrigger);
}

}  // namespace pw
