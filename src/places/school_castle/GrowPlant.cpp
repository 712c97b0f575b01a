/*
 * Waits for a collider carrying a WaterCannon and, while isSeeding holds, spends its single growth
 * on scaling the flower image up.
 */
#include "places/school_castle/GrowPlant.h"

#include "interaction/WaterCannon.h"
#include "platform/anim/Tween.h"
#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Image.h"

namespace pw {

void GrowPlant::OnTriggerEnter2D(Collider2D* other) {
    // Water that arrives before isSeeding is set is ignored and leaves the pot unchanged, so a
    // later touch can still grow it.
    if (!other->gameObject()->GetComponent<WaterCannon>() || !isSeeding || isGrow) return;
    if (auto* box = GetComponent<BoxCollider2D>()) box->setEnabled(false);
    isGrow = true;
    if (Image* flower = flowers.get()) Tween::ScaleTo(flower->transform(), Vec3::one(), 3.0f);
    else Debug::LogWarning("GrowPlant on '" + name() + "' has no flower to grow");
}

PW_REGISTER(GrowPlant) {
    t.field("isSeeding", &GrowPlant::isSeeding)
        .field("isGrow", &GrowPlant::isGrow)
        .field("seedBag", &GrowPlant::seedBag)
        .field("flowers", &GrowPlant::flowers)
        .field("tempBag", &GrowPlant::tempBag);
}

}  // namespace pw
