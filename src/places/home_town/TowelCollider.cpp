/*
 * Hides an object named "Towel" when it touches the trigger and swaps the wash room's empty stand
 * for the full one.
 */
#include "places/home_town/TowelCollider.h"

#include "places/home_town/WashRoom.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Image.h"

namespace pw {

void TowelCollider::OnTriggerEnter2D(Collider2D* other) {
    GameObject* towel = other->gameObject();
    if (towel->name != "Towel") return;
    towel->SetActive(false);
    WashRoom* room = WashRoom::_instance.checked();
    room->TowelStand.checked()->setEnabled(true);
    room->TowelStandEmpty.checked()->setEnabled(false);
    // Speed and gravity are cleared so the towel has no fall left over when it is shown again.
    if (auto* rb = towel->GetComponent<Rigidbody2D>()) {
        rb->setVelocity({0, 0});
        rb->setGravityScale(0);
    }
}

PW_REGISTER(TowelCollider) {}

}  // namespace pw
