/*
 * Runs a drag by polling the button: while it is held, Update picks an item up or moves the one in
 * hand, and once it is up, Update unlocks the item bar and drops the item. An item counts as in
 * hand when draggingItem is true and draggedObject is set. DropRules is called twice in a pick-up,
 * once in a drag step and once in a drop, and as a friend it can change this controller's private
 * fields. Characters take extra steps for their boxes, their scale and the chair and boat flags.
 */
#include "interaction/DragAndDropTarvo.h"

#include <algorithm>
#include <cmath>

#include "interaction/CarriedCharacter.h"
#include "interaction/DropRules.h"
#include "interaction/GroundDetect.h"
#include "interaction/ItemHolder.h"
#include "interaction/SetLastPosition.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"

namespace pw {

Handle<DragAndDropTarvo> DragAndDropTarvo::_instance;

const std::vector<std::string>& DragAndDropTarvo::refusedTags() {
    static const std::vector<std::string> tags = {"surface", "Chair", "CharacterPanel", "Bucket", "Finish", "Face",
                                                  "WaterItems", "Bed", "SandSpoon", "Boat", "rect", "temp",
                                                  "plants", "PickingSpot", "Mask", "special", "unlock"};
    return tags;
}

bool DragAndDropTarvo::IsRefusedTag(const std::string& tag) {
    const auto& tags = refusedTags();
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

void DragAndDropTarvo::warnOnce(const std::string& key, const std::string& text) {
    // A key stays in the set for the life of the component, so a fault met on each frame is logged
    // once; keys that carry an object name give one warning per name.
    if (warned_.insert(key).second) Debug::LogWarning(text);
}

void DragAndDropTarvo::Start() { _instance = this; }

bool DragAndDropTarvo::HasInput() const { return Input::GetMouseButton(0); }

void DragAndDropTarvo::Update() {
    if (Input::GetMouseButton(0)) {
        DragOrPickUp();
        return;
    }
    // Runs on frames without a press, not just on the release, so the lock set by DragStep is
    // lifted even when draggedObject was emptied in mid-drag.
    if (ScrollRect* scroll = CurrentScroll.get()) scroll->horizontal = true;
    else warnOnce("scroll", "DragAndDropTarvo on '" + name() + "' has no CurrentScroll; the item bar is never locked");
    if (draggingItem) DropItem();
}

void DragAndDropTarvo::FixedUpdate() {
    if (Input::GetMouseButton(0)) return;
    // DropItem clears draggedObject, so this step changes something only while the button is up
    // and that handle is still set.
    if (GameObject* obj = draggedObject.get())
        if (auto* box = obj->GetComponent<BoxCollider2D>()) box->setIsTrigger(false);
}

bool DragAndDropTarvo::CurrentTouchPosition(Vec2& out) {
    Camera* cam = Camera::main();
    if (!cam) {
        warnOnce("camera", "DragAndDropTarvo on '" + name() + "': no main camera, so no touch is read");
        return false;
    }
    Vec3 w = cam->ScreenToWorldPoint(Input::mousePosition());
    // A NaN or infinite coordinate would pass through touchOffset into the item's position, so
    // such a touch counts as no touch and out is left as it was.
    if (!std::isfinite(w.x) || !std::isfinite(w.y)) return false;
    out = w.xy();
    return true;
}

void DragAndDropTarvo::DragOrPickUp() {
    Vec2 touch;
    if (!CurrentTouchPosition(touch)) return;
    // With an empty hand a held button tries the pick-up again on the next frame, so a finger that
    // is already down can slide onto an item and take it.
    if (draggedObject && draggingItem) DragStep(touch);
    else PickUp(touch);
}

void DragAndDropTarvo::MoveUnderItemParent(GameObject* obj) {
    GameObject* parent = ItemParent.get();
    if (!parent) {
        warnOnce("itemparent", "DragAndDropTarvo on '" + name() + "' has no ItemParent; items keep their parents");
        return;
    }
    Transform* t = obj->transform();
    // DragStep calls this each time it runs, so an item already in place must leave early.
    if (t->parent() == parent->transform()) return;
    // Hanging an object under itself or under its own descendant would make a loop in the
    // hierarchy, so an item that is or contains the ItemParent stays where it is.
    if (parent == obj || parent->transform()->IsChildOf(t)) {
        warnOnce("itemparent:" + obj->name, "DragAndDropTarvo: '" + obj->name + "' holds the ItemParent; not moved");
        return;
    }
    t->SetParent(parent->transform(), true);
}

void DragAndDropTarvo::PickUp(Vec2 touch) {
    // The ray points away from the world origin; a touch at the origin only finds what contains it.
    std::vector<RaycastHit2D> hits = Physics2D::RaycastAll(touch, touch, kPickUpReach);
    if (hits.empty()) return;
    const RaycastHit2D& hit = hits.front();
    if (!hit.transform) return;
    GameObject* obj = hit.transform->gameObject();
    // Only the first hit is tried: when its tag is refused the pick-up ends, even if an item that
    // could be taken is also among the hits.
    if (IsRefusedTag(obj->tag)) return;

    draggingItem = true;
    draggedObject = obj;
    Transform* t = obj->transform();
    // An item at (3, 2) touched at (2.5, 2) gives an offset of (0.5, 0); DragStep adds it back, so
    // a touch at (4, 1) puts the item at (4.5, 1).
    touchOffset = t->position().xy() - touch;

    // This first call comes before the body, collider and parent are touched below; the second
    // comes once temp holds the parent, but before the item is moved under ItemParent.
    DropRules::PickUpFirst(*this, obj);

    if (auto* body = obj->GetComponent<Rigidbody2D>()) body->setSimulated(true);
    else warnOnce("body:" + obj->name, "DragAndDropTarvo: '" + obj->name + "' has no Rigidbody2D");
    if (auto* box = obj->GetComponent<BoxCollider2D>()) box->setIsTrigger(true);
    else warnOnce("box:" + obj->name, "DragAndDropTarvo: '" + obj->name + "' has no BoxCollider2D");

    // A parent left over from an earlier pick-up would send a towel to the wrong rack.
    Transform* parent = t->parent();
    // Must be read before MoveUnderItemParent, or pickedFromParent would report the ItemParent and
    // not the place the item came from.
    temp = parent ? parent->gameObject() : nullptr;

    DropRules::PickUpSecond(*this, obj);

    if (auto* audio = obj->GetComponent<AudioSource>(); audio && !audio->isPlaying()) audio->Play();

    recenetDropObject = nullptr;
    MoveUnderItemParent(obj);

    // Taken afresh from the new object, so a plain item never gets an earlier character's scale.
    CarriedCharacter* character = obj->GetComponent<CarriedCharacter>();
    _tempPlayer = character;
    if (character) {
        character->LeavePanel();
        CharacterColliderStep(character);
        // A local scale counts relative to the parent, so it is set after the item has its new
        // one.
        t->setLocalScale(character->CarriedScale());
    }

    t->SetAsLastSibling();
    Vec3 local = t->localPosition();
    t->setLocalPosition({local.x, local.y, 1.0f});
    Vec3 world = t->position();
    // The world write comes last and decides the depth: under an unscaled, unrotated parent at z 5
    // the local write gives world z 6, and this one then makes it 1.
    t->setPosition({world.x, world.y, 1.0f});
}

// Runs at the pick-up and again on each drag step of a character. It collects the boxes afresh, so
// child boxes that appear during the carry also become triggers and do not push things about.
void DragAndDropTarvo::CharacterColliderStep(CarriedCharacter* character) {
    tempCollider.clear();
    for (BoxCollider2D* box : character->gameObject()->GetComponentsInChildren<BoxCollider2D>()) {
        tempCollider.push_back(box);
        box->setIsTrigger(true);
    }
    // StandUpForCarrying must stay on the left of the test: with the operands swapped, a set
    // IsSitOnChair would skip the call. The chair flag is used up here, while IsSitOnBoat is left
    // set and acts again on the next step.
    if (character->StandUpForCarrying() || IsSitOnChair) {
        IsSitOnChair = false;
        character->ChairColliderOn();
    }
    if (IsSitOnBoat) {
        character->BoatColliderOn();
        Debug::Log("Hello");
    }
}

// Needs draggedObject to be set, which DragOrPickUp has checked just before; the pointer is used
// here without a test.
void DragAndDropTarvo::DragStep(Vec2 touch) {
    GameObject* obj = draggedObject.get();
    Transform* t = obj->transform();
    if (ScrollRect* scroll = CurrentScroll.get()) scroll->horizontal = false;

    Debug::Log("dsfjbfj");
    Vec2 at = touch + touchOffset;
    t->setPosition({at.x, at.y, 0.0f});
    Vec3 local = t->localPosition();
    // Here the local write comes last, the reverse of the pick-up: under an unscaled, unrotated
    // parent at z 5 the item ends at world z 5, level with that parent.
    t->setLocalPosition({local.x, local.y, 0.0f});

    // Gives back the gravity that a Collision surface may have set to 0, so the item can fall
    // again after the drop.
    if (auto* body = obj->GetComponent<Rigidbody2D>()) body->setGravityScale(1.0f);

    if (CarriedCharacter* character = obj->GetComponent<CarriedCharacter>()) {
        _tempPlayer = character;
        character->LeavePanel();
        if (GameObject* face = character->FaceObject()) {
            if (auto* button = face->GetComponent<Button>()) button->setEnabled(true);
        } else {
            warnOnce("face:" + obj->name, "DragAndDropTarvo: character '" + obj->name + "' has no face object");
        }
        CharacterColliderStep(character);
    }

    chk = true;
    DropRules::Drag(*this, obj);

    MoveUnderItemParent(obj);
    if (CarriedCharacter* player = _tempPlayer.get()) t->setLocalScale(player->CarriedScale());
}

// Puts the item into its resting state first, then lets the rules act on it, then finishes a
// character and empties the hand. The rules come after the general resets so that what they set is
// not overwritten by them.
void DragAndDropTarvo::DropItem() {
    chk = false;
    if (GameObject* obj = draggedObject.get()) {
        draggingItem = false;
        Transform* t = obj->transform();
        Vec3 local = t->localPosition();
        t->setLocalPosition({local.x, local.y, 1.0f});
        t->setLocalEulerAngles({0, 0, 0});
        if (auto* body = obj->GetComponent<Rigidbody2D>()) {
            // Stops motion gathered during the carry, so the item starts its fall from rest.
            body->setVelocity({0, 0});
            body->setBodyType(RigidbodyType2D::Dynamic);
        }
        if (auto* record = obj->GetComponent<GroundDetect>()) {
            if (auto* memory = obj->GetComponent<SetLastPosition>())
                PlayerPrefs::SetFloat(memory->Key("savebool"), 1.0f);
            else
                warnOnce("memory:" + obj->name,
                         "DragAndDropTarvo: '" + obj->name + "' has an item record but no SetLastPosition; not remembered");
            // A plain default size, replaced below by myLocalScale when a holder had the item.
            t->setLocalScale({1, 1, 0});
            obj->setLayer(8);
            if (ItemHolder* holder = record->pickedBy.get()) {
                // Both ends of the link are undone: the holder lets go, and the item's record
                // forgets the holder, so a later drop does not release it again.
                holder->LetGo();
                record->pickedBy = nullptr;
                t->setLocalScale(record->myLocalScale);
                obj->setLayer(8);
            }
        }
        DropRules::Drop(*this, obj);
    }
    count = 0;
    // Looked up again because the drop rules may have emptied the hand; the character steps below
    // are then skipped.
    GameObject* obj = draggedObject.get();
    if (CarriedCharacter* player = _tempPlayer.get(); obj && player) {
        tempCollider.clear();
        for (BoxCollider2D* box : player->gameObject()->GetComponentsInChildren<BoxCollider2D>()) {
            tempCollider.push_back(box);
            box->setIsTrigger(false);
        }
        obj->transform()->setLocalScale(player->CarriedScale());
        player->AfterSleepAwake();
    }
    _tempPlayer = nullptr;
    // Copied before the handle is cleared and after the rules have run, so if they took the item
    // out of the hand this becomes null as well.
    recenetDropObject = draggedObject;
    draggedObject = nullptr;
}

PW_REGISTER(DragAndDropTarvo) { DragAndDropTarvo::reflect(t); }

void DragAndDropTarvo::reflect(TypeBuilder<DragAndDropTarvo>& t) {
    using D = DragAndDropTarvo;
    t.field("draggingItem", &D::draggingItem)
        .field("draggedObject", &D::draggedObject)
        .field("ItemParent", &D::ItemParent)
        .field("dropSound", &D::dropSound)
        .field("CurrentScroll", &D::CurrentScroll)
        .field("recenetDropObject", &D::recenetDropObject)
        .field("IsSitOnChair", &D::IsSitOnChair)
        .field("IsSitOnBoat", &D::IsSitOnBoat)
        .field("_tempPlayer", &D::_tempPlayer)
        .field("chk", &D::chk)
        .state("touchOffset", &D::touchOffset)
        .state("temp", &D::temp)
        .state("indicator", &D::indicator)
        .state("_instance", [](const D&) { return WriteCtx{}.ref(_instance.get()); })
        .state("count", &D::count)
        .state("tempCollider", &D::tempCollider);
}

}  // namespace pw
