/*
 * A collider counts only if its object carries CoffeeCups_WaterGlass; canRefill and tempGlass are
 * then set together while it stays and cleared together when it leaves.
 */
#include "places/home_town/GlassRefillCollider.h"

#include "places/home_town/CoffeeCups_WaterGlass.h"
#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"

namespace pw {

void GlassRefillCollider::OnTriggerStay2D(Collider2D* other) {
    GameObject* o = other->gameObject();
    if (!o->GetComponent<CoffeeCups_WaterGlass>()) return;
    tempGlass = o;
    canRefill = true;
}

void GlassRefillCollider::OnTriggerExit2D(Collider2D* other) {
    if (!other->gameObject()->GetComponent<CoffeeCups_WaterGlass>()) return;
    // If another glass is still inside, its next stay call sets both fields again.
    canRefill = false;
    tempGlass = nullptr;
}

PW_REGISTER(GlassRefillCollider) {
    t.field("canRefill", &GlassRefillCollider::canRefill).field("tempGlass", &GlassRefillCollider::tempGlass);
}

}  // namespace pw
