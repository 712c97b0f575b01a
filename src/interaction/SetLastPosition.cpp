/*
 * Saves an object's parent name, local position and a scale value to PlayerPrefs when it is
 * disabled, and restores them in Start. Start restores only if the object's savebool key is 1, and
 * works from the parent down: parent first, then position and scale, which are relative to it. The
 * restoring flag links the two halves, keeping OnDisable quiet while Start moves the object. Keys
 * end in ItemID, so objects with the same number share one record.
 */
#include "interaction/SetLastPosition.h"

#include "interaction/CarriedCharacter.h"
#include "interaction/GroundDetect.h"
#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

Handle<SetLastPosition> SetLastPosition::_instance;

// An object cannot hang under itself or one of its own descendants; that would make a loop in the
// hierarchy.
static bool canParentUnder(Transform* child, Transform* parent) {
    return parent && parent != child && !parent->IsChildOf(child);
}

void SetLastPosition::ReparentFromSchoolLists(const std::string& parentName) {
    if (!parentLists_) return;
    const auto arrays = parentLists_();  // empty when not in the school: nothing more to search
    Transform* t = transform();
    for (size_t i = 0; i < arrays.size(); ++i) {
        // The search does not stop at a match: if several entries bear the name, the object ends
        // under the last one that may take it.
        for (const auto& h : *arrays[i]) {
            Transform* e = h.get();
            if (!e || e->gameObject()->name != parentName || !canParentUnder(t, e)) continue;
            t->SetParent(e, true);
            px = PlayerPrefs::GetFloat(Key("p_x"), defaultx);
            py = PlayerPrefs::GetFloat(Key("p_y"), defaulty);
            // SetParent with true recalculates the local position to keep the world one, so the
            // saved position is applied again after each move.
            t->setLocalPosition({px, py, 0});
            if (i == 0) Debug::Log("in the parent");
        }
    }
}

void SetLastPosition::Start() {
    _instance = this;
    // For ItemID 7 the key is "savebool7". Until it holds 1, the object stays where the scene put
    // it, whatever position was saved.
    if (PlayerPrefs::GetFloat(Key("savebool")) != 1.0f) return;
    Transform* t = transform();
    std::string parentName = PlayerPrefs::GetString(Key("parent"));
    // Moving under a hidden parent disables the object, whose save would overwrite what is restored here.
    restoring = true;
    if (!parentName.empty()) {
        Debug::Log(parentName);
        obj = GameObject::Find(parentName);
        if (GameObject* found = obj.get()) {
            Debug::Log("in if");
            if (canParentUnder(t, found->transform())) t->SetParent(found->transform(), true);
        }
        // A carried character is looked up in the lists even if Find succeeded, and a match there
        // replaces the parent set above.
        if (GetComponent<CarriedCharacter>()) ReparentFromSchoolLists(parentName);
    }
    px = PlayerPrefs::GetFloat(Key("p_x"), defaultx);
    py = PlayerPrefs::GetFloat(Key("p_y"), defaulty);
    t->setLocalPosition({px, py, 0});
    Vec3 scale = t->localScale();
    // Without a saved scale the present x and y stay; z becomes 0 either way.
    t->setLocalScale({PlayerPrefs::GetFloat(Key("X"), scale.x), PlayerPrefs::GetFloat(Key("Y"), scale.y), 0});
    // Cleared after the last step of the restore, so from here on a disable saves again.
    restoring = false;

    Transform* parent = t->parent();
    if (parent && parent->gameObject()->CompareTag("PickingSpot")) {
        Debug::Log("picking");
        gameObject()->setLayer(9);
        // As a trigger and a kinematic body without gravity or speed, the object stays on its spot
        // and does not fall or get pushed off.
        if (auto* box = GetComponent<BoxCollider2D>()) box->setIsTrigger(true);
        if (auto* body = GetComponent<Rigidbody2D>()) {
            body->setGravityScale(0);
            body->setBodyType(RigidbodyType2D::Kinematic);
            body->setVelocity({0, 0});
        }
    }
}

// The result is a fixed value, not the object's real scale. The chair names are tested first, so
// an item with a GroundDetect gives 0.3 on Beach_Chair4 and 1 elsewhere; without that record it
// gives 0.4 elsewhere.
float SetLastPosition::SavedScaleValue() const {
    Transform* parent = transform()->parent();
    if (parent) {
        const std::string& n = parent->gameObject()->name;
        if (n == "Beach_Chair3" || n == "Beach_Chair4" || n == "Beach_Chair5" || n == "Beach_Chair6") return 0.3f;
    }
    return GetComponent<GroundDetect>() ? 1.0f : 0.4f;
}

void SetLastPosition::OnDisable() {
    if (restoring) return;
    Debug::Log(std::to_string(ItemID));
    Transform* t = transform();
    // The parent's name is written only for an object marked as moved, while position and scale
    // are written regardless; Start ignores them until the mark is set.
    if (PlayerPrefs::GetFloat(Key("savebool")) == 1.0f) {
        if (Transform* parent = t->parent()) PlayerPrefs::SetString(Key("parent"), parent->gameObject()->name);
        else Debug::LogWarning("SetLastPosition on '" + name() + "': no parent to remember");
    }
    // The position is relative to the parent, so it fits only together with the parent name stored
    // above.
    Vec3 local = t->localPosition();
    PlayerPrefs::SetFloat(Key("p_x"), local.x);
    PlayerPrefs::SetFloat(Key("p_y"), local.y);
    float scale = SavedScaleValue();
    PlayerPrefs::SetFloat(Key("X"), scale);
    PlayerPrefs::SetFloat(Key("Y"), scale);
    PlayerPrefs::Save();
    Debug::Log(PlayerPrefs::GetString(Key("parent")));
}

PW_REGISTER(SetLastPosition) { SetLastPosition::reflect(t); }

void SetLastPosition::reflect(TypeBuilder<SetLastPosition>& t) {
    using S = SetLastPosition;
    t.field("ItemID", &S::ItemID)
        .state("px", &S::px)
        .state("py", &S::py)
        .state("defaultx", &S::defaultx)
        .state("defaulty", &S::defaulty)
        .state("obj", &S::obj)
        .state("_instance", [](const S&) { return WriteCtx{}.ref(_instance.get()); })
        .state("restoring", &S::restoring);
}

}  // namespace pw
