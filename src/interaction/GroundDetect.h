#pragma once
// The record of every item that can lie on the floor or be held: which holder kind may take it,
// where it started, and which holder holds it now.
#include "platform/Engine.h"

namespace pw {

class DragAndDropTarvo;
class ItemHolder;

enum class ItemType { itemNotDefine = 0, hand = 1, mask = 2, hat = 3 };
// Holders match items by this name.
const char* ItemTypeName(ItemType t);

class GroundDetect : public Component {
public:
    ItemType itemType = ItemType::itemNotDefine;
    bool isGrounded = true;
    bool isFridgeItem = false;
    bool characterCheck = false;
    Handle<ItemHolder> pickedBy;
    Vec3 myLocalScale{};
    Vec3 myInitinalPos{};
    Handle<GameObject> myInitialParent;
    bool printPos = false;

    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& c) override;

    // Back to where the item started, growing again after 5 s (bound in scene data).
    void RegenerateAfterBin();
    void MakeIstriggerCollider();

    Vec2 lastTouchPosition() const { return tempPosition; }
    const Handle<DragAndDropTarvo>& dragController() const { return drag; }

private:
    Vec2 tempPosition{};
    Handle<DragAndDropTarvo> drag;
};

}  // namespace pw
