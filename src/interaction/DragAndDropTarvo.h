#pragma once
// The scene's one drag-and-drop controller: polls the finger every frame, picks up the first
// object a short ray finds under it, carries it, and drops it when the finger lifts. Other
// components read its public fields, and take an item out of the hand by clearing
// `draggedObject`.
#include <set>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace pw {

class AudioSource;
class BoxCollider2D;
class CarriedCharacter;
class ScrollRect;
class DropRules;
template <class T> class TypeBuilder;

class DragAndDropTarvo : public Component {
public:
    bool draggingItem = false;
    Handle<GameObject> draggedObject;
    Handle<GameObject> ItemParent;
    // The drop sound of the scene data; nothing plays it here.
    Handle<AudioSource> dropSound;
    Handle<ScrollRect> CurrentScroll;
    Handle<GameObject> recenetDropObject;
    bool IsSitOnChair = false;
    bool IsSitOnBoat = false;
    Handle<CarriedCharacter> _tempPlayer;
    bool chk = false;

    // The controller started last; null before any has started.
    static Handle<DragAndDropTarvo> Instance() { return _instance; }

    // How far the pick-up ray reaches, in world units.
    static constexpr float kPickUpReach = 0.7f;
    // Tags the pick-up never takes, in the order they are tested.
    static const std::vector<std::string>& refusedTags();
    static bool IsRefusedTag(const std::string& tag);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    Vec2 touchOffsetValue() const { return touchOffset; }
    // The parent the item in hand had when it was picked up (null when it had none).
    GameObject* pickedFromParent() const { return temp.get(); }

    // Registration, a member so the dump can show the private working fields.
    static void reflect(TypeBuilder<DragAndDropTarvo>& t);

private:
    friend class DropRules;
    bool CurrentTouchPosition(Vec2& out);
    bool HasInput() const;
    void DragOrPickUp();
    void PickUp(Vec2 touch);
    void DragStep(Vec2 touch);
    void DropItem();
    void CharacterColliderStep(CarriedCharacter* character);
    void MoveUnderItemParent(GameObject* obj);
    void warnOnce(const std::string& key, const std::string& text);

    Vec2 touchOffset{};
    Handle<GameObject> temp;
    Handle<GameObject> indicator;
    int count = 0;
    std::vector<Handle<BoxCollider2D>> tempCollider;
    std::set<std::string> warned_;

    static Handle<DragAndDropTarvo> _instance;
};

}  // namespace pw
