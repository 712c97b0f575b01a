#include "places/home_town/SandBucketColliderController.h"

#include "places/home_town/SandSpoonColliderController.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Image.h"

namespace pw {

namespace {
constexpr float kFull = -40.5f;  // the heap's local y once the bucket holds all it can
}

void SandBucketColliderController::OnTriggerEnter2D(Collider2D* other) {
    GameObject* g = other->gameObject();
    if (!g->CompareTag("SandSpoon")) return;
    auto* spoon = g->GetComponent<SandSpoonColliderController>();
    if (!spoon) return;
    Transform* heap = sand.checked()->transform();
    Image* inSpoon = spoon->spoonSand.checked();
    const Vec3 at = heap->localPosition();
    if (at.y < kFull && inSpoon->enabled()) {
        heap->setLocalPosition({at.x, at.y + 5.0f, 0});
        inSpoon->setEnabled(false);
        spoon->SandOut();
    } else {
        // Poured over a full bucket, the sand is lost.
        inSpoon->setEnabled(false);
    }
}

PW_REGISTER(SandBucketColliderController) { t.field("sand", &SandBucketColliderController::sand); }

}  // namespace pw
