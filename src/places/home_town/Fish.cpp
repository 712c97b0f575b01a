/*
 * A tap counts only while the rod's fish handle points at this object's own image. It then empties
 * that handle and leaves a hidden copy under the same parent, where FishingRodController looks for
 * its next catch. Entering a trigger tagged Bucket ends the carry: the drag lets go, the collider
 * and the body are stilled, and the fish is laid inside the bucket.
 */
#include "places/home_town/Fish.h"

#include "interaction/DragAndDropTarvo.h"
#include "places/home_town/FishingRodController.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Image.h"
#include "shell/AchievementUpdater.h"

namespace pw {

void Fish::Start() { tempScript = FindObjectOfType<FishingRodController>(); }

void Fish::Update() {
    if (!_print) return;
    const Vec3 p = transform()->localPosition();
    Debug::Log("Pos : (" + AchievementUpdater::formatNumber(p.x) + ", " + AchievementUpdater::formatNumber(p.y) + ", " +
               AchievementUpdater::formatNumber(p.z) + ")");
}

void Fish::OnMouseDown() {
    FishingRodController* rod = tempScript.get();
    Image* own = GetComponent<Image>();
    if (!rod || !own || rod->fish.get() != own) return;
    // With the handle empty, further taps on this fish stop at the test above, so one catch leaves
    // one copy.
    rod->fish = Handle<Image>();
    // The copy waits on the line, hidden, to be the next catch.
    GameObject* copy = Instantiate(gameObject(), transform()->parent());
    if (!copy) return;
    copy->name = gameObject()->name;
    if (auto* box = copy->GetComponent<BoxCollider2D>()) box->setEnabled(false);
    if (auto* image = copy->GetComponent<Image>()) image->setEnabled(false);
    tempFish = copy;
}

void Fish::OnTriggerEnter2D(Collider2D* other) {
    if (!other || other->gameObject()->tag != "Bucket") return;
    // The drag lets go first, or it would still hold a fish that now belongs to the bucket.
    if (DragAndDropTarvo* drag = DragAndDropTarvo::Instance().get()) drag->draggedObject = Handle<GameObject>();
    if (auto* box = GetComponent<BoxCollider2D>()) box->setEnabled(false);
    if (auto* body = GetComponent<Rigidbody2D>()) {
        body->setGravityScale(0.0f);
        body->setVelocity({0, 0});
    }
    Transform* t = transform();
    t->SetParent(other->transform(), true);
    // In a canvas the first sibling is drawn before the others, so the bucket's other children
    // cover the fish.
    t->SetAsFirstSibling();
    t->setLocalPosition({Random::Range(-31.0f, -2.7f), 78.0f, 0});
    t->setLocalEulerAngles({0, 0, -90.0f});
    t->setLocalScale({1, 1, 0});
}

void Fish::reflect(TypeBuilder<Fish>& t) {
    t.field("_print", &Fish::_print).state("tempScript", &Fish::tempScript).state("tempFish", &Fish::tempFish);
}

PW_REGISTER(Fish) { Fish::reflect(t); }

}  // namespace pw
