#pragma once
// A character's holder for a hand, mask or hat item. The drop of the drag-and-drop controller
// frees it when its item is dragged away.
#include "interaction/ItemHolder.h"
#include "platform/Engine.h"

namespace pw {

class DragAndDropTarvo;
class QuillbyCharacters;
template <class T> class TypeBuilder;

enum class PickHolderType { notSet = 0, hand = 1, mask = 2, hat = 3 };
const char* PickHolderTypeName(PickHolderType t);

class ItemPickController : public ItemHolder {
public:
    PickHolderType pickHolderType = PickHolderType::notSet;
    bool isPickingItem = false;
    Handle<GameObject> Object2BePicked;
    Handle<QuillbyCharacters> myParentCharcter;

    void LetGo() override { isPickingItem = false; }
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

    // Registration, a member so the dump can show the private working fields.
    static void reflect(TypeBuilder<ItemPickController>& t);

private:
    DragAndDropTarvo* dragController() const;
    void Take(GameObject* item);
    void warnOnce(const std::string& text);

    Handle<DragAndDropTarvo> drag;
    bool warned_ = false;
};

}  // namespace pw
