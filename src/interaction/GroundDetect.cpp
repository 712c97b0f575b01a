/*
 * Keeps an item's starting pose and parent, reacts to its contacts, and can bring it back after it
 * was thrown away. Start records the pose and takes the drag controller from a lookup shared by
 * all items; RegenerateAfterBin depends on those recorded values. The contact callbacks note where
 * the item touched something, clear the controller's last dropped object and let a duster remove
 * dots.
 */
#include "interaction/GroundDetect.h"

#include "interaction/DragAndDropTarvo.h"
#include "interaction/ItemHolder.h"
#include "platform/anim/Tween.h"
#include "platform/core/Registry.h"
#include "platform/core/RunStatic.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Image.h"

namespace pw {

const char* ItemTypeName(ItemType t) {
    switch (t) {
        case ItemType::itemNotDefine: return "itemNotDefine";
        case ItemType::hand: return "hand";
        case ItemType::mask: return "mask";
        case ItemType::hat: return "hat";
    }
    // Reached by a value outside the enum, for example a wrong number in scene data; it then
    // counts as undefined.
    return "itemNotDefine";
}

namespace {

// The scene's drag controller as FindObjectOfType gives it (the first active one in creation order),
// looked up once for all the items that start together instead of once an item. The answer stands
// while the hierarchy is unchanged; after a change it still stands if the controller is alive and
// active and no controller came before it: later ones cannot come first.
struct ControllerLookup {
    Handle<DragAndDropTarvo> found;
    uint64_t version = 0;
    bool valid = false;
    bool inactiveBefore = false;  // a controller before the found one, inactive when looked up

    // Example: with controller A inactive and B active, the search gives B and sets
    // inactiveBefore. After the next hierarchy change the answer is dropped even though B is fine,
    // because A may have been switched on and would then come first. Finding no controller is
    // remembered as well, and searched for again only once the hierarchy changes.
    DragAndDropTarvo* get() {
        const uint64_t now = hierarchyVersion();
        if (valid && version != now) {
            DragAndDropTarvo* d = found.get();
            valid = d && !inactiveBefore && d->gameObject()->activeInHierarchy();
        }
        if (!valid) {
            found = nullptr;
            inactiveBefore = false;
            // The true argument includes inactive controllers; without them inactiveBefore could
            // not be set.
            for (DragAndDropTarvo* d : FindObjectsOfType<DragAndDropTarvo>(true)) {
                if (d->gameObject()->activeInHierarchy()) {
                    found = d;
                    break;
                }
                inactiveBefore = true;
            }
            valid = true;
        }
        // The stamp is renewed even when the old answer was kept, so further calls in the same
        // hierarchy skip the checks.
        version = now;
        return found.get();
    }
};

RunStatic<ControllerLookup> g_controller;

}  // namespace

void GroundDetect::Start() {
    Transform* t = transform();
    // Scale and position are stored relative to the parent, so they can be put back only together
    // with myInitialParent. tempPosition is in world coordinates.
    myLocalScale = t->localScale();
    myInitinalPos = t->localPosition();
    myInitialParent = t->parent() ? t->parent()->gameObject() : nullptr;
    tempPosition = t->position().xy();
    drag = g_controller->get();
}

void GroundDetect::OnTriggerEnter2D(Collider2D* other) {
    if (gameObject()->CompareTag("Duster") && other->gameObject()->CompareTag("Dot")) Destroy(other->gameObject());
    // This runs for whatever trigger was touched, whether or not a dot was removed.
    if (DragAndDropTarvo* d = drag.get()) d->recenetDropObject = nullptr;
}

void GroundDetect::OnCollisionEnter2D(const Collision2D&) { tempPosition = transform()->position().xy(); }

void GroundDetect::RegenerateAfterBin() {
    Transform* t = transform();
    // The parent comes first, because myInitinalPos is measured from it; the other way round,
    // keeping the world position would change the local one.
    if (GameObject* parent = myInitialParent.get()) t->SetParent(parent->transform(), true);
    else Debug::LogWarning("GroundDetect on '" + name() + "': its starting parent is gone; it regrows where it is");
    t->setLocalPosition(myInitinalPos);
    // The tween ends about 5.5 s later, 5 s of delay and 0.5 s of growth, and the item may be
    // destroyed by then. The handle turns null in that case, where a captured pointer would
    // dangle.
    Handle<GameObject> self = gameObject();
    // Nothing here shrinks the item: the tween starts from the scale it has, so growth shows only
    // if it was made smaller beforehand.
    Tween::ScaleTo(t, myLocalScale, 0.5f).SetDelay(5.0f).OnComplete([self] {
        GameObject* go = self.get();
        if (!go) return;
        if (auto* box = go->GetComponent<BoxCollider2D>()) {
            // The collider comes back on once the item has its full size, and as a trigger, so it
            // does not push other bodies.
            box->setEnabled(true);
            box->setIsTrigger(true);
        }
        Transform* tr = go->transform();
        if (tr->childCount() > 0) {
            // The shadow is looked for in child 0 alone; one placed further down the list stays as
            // it is.
            GameObject* shadow = tr->GetChild(0)->gameObject();
            if (shadow->CompareTag("Shadow"))
                if (auto* img = shadow->GetComponent<Image>()) img->setEnabled(true);
        }
    });
}

void GroundDetect::MakeIstriggerCollider() {
    if (auto* box = GetComponent<BoxCollider2D>()) box->setIsTrigger(true);
    else Debug::LogWarning("GroundDetect on '" + name() + "' has no BoxCollider2D to make a trigger");
}

PW_REGISTER(GroundDetect) {
    t.field("itemType", &GroundDetect::itemType)
        .field("isGrounded", &GroundDetect::isGrounded)
        .field("isFridgeItem", &GroundDetect::isFridgeItem)
        .field("characterCheck", &GroundDetect::characterCheck)
        .field("pickedBy", &GroundDetect::pickedBy)
        .field("myLocalScale", &GroundDetect::myLocalScale)
        .field("myInitinalPos", &GroundDetect::myInitinalPos)
        .field("myInitialParent", &GroundDetect::myInitialParent)
        .field("printPos", &GroundDetect::printPos)
        .state("tempPosition",
               [](const GroundDetect& g) { return FieldCodec<Vec2>::write(g.lastTouchPosition(), WriteCtx{}); })
        .state("drag", [](const GroundDetect& g) { return WriteCtx{}.ref(g.dragController().get()); })
        .method("RegenerateAfterBin", &GroundDetect::RegenerateAfterBin)
        .method("MakeIstriggerCollider", &GroundDetect::MakeIstriggerCollider);
}

}  // namespace pw
