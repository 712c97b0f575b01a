#pragma once
// The face of a character: eats food dragged to its mouth ("CanEat", "cone"), drinks ("Drink"),
// and puts on glasses, masks and hats, giving a replaced one back as a loose item.
#include <memory>
#include <set>
#include <string>

#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class DragAndDropTarvo;
class GeneratePrefab;
class Image;
class QuillbyCharacters;
template <class T> class TypeBuilder;

class QuillbyEating : public Component {
public:
    QuillbyEating();
    ~QuillbyEating() override;

    const Sprite* Normal = nullptr;
    const Sprite* Eating = nullptr;
    Handle<Image> StandLips;
    Handle<Image> GlassesStand;
    Handle<Image> hatStand;
    Handle<Image> maskStand;
    bool printPos = false;

    // The face that woke up last (null once it is destroyed).
    static Handle<QuillbyEating> Instance() { return _instance; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    void OnCollisionStay2D(const Collision2D& c) override;

    // The lip animation, started by its name "EatingAnim".
    Routine EatingAnim();

    void GlassesActivate(GameObject* _tempGlasses);
    void MaskActivate(GameObject* _tempMask);
    void HatsActivate(GameObject* _tempHat);
    // A loose copy of `obj` made at `pos` with the size of the accessory put on last.
    GameObject* generatePrefabs(GameObject* obj, Transform* pos);

    // Scene-data entry points.
    void DisableGlasses();
    void hatscalling(std::string hatsname);
    void maskcalling(std::string maskname);
    void glassescalling(std::string glassname);

    // A stand counts as worn exactly when its colour's alpha is 1.
    static bool IsWorn(const Image* stand);

    // Read by tests and tools.
    GameObject* lastGivenBack() const { return _abc.get(); }
    Vec3 recordedScale() const { return itemScale; }
    Vec2 recordedColliderSize() const { return colsize; }
    DragAndDropTarvo* dragController() const { return TmpDrag.get(); }

    // Registration, a member so the dump can show the private working fields.
    static void reflect(TypeBuilder<QuillbyEating>& t);

private:
    GameObject* ObjectInFinger() const;
    bool MayAct(GameObject* inFinger, const char* handler);
    QuillbyCharacters* Character(const char* handler);
    void FoodArrives(GameObject* visitor);
    void FoodLeaves(GameObject* visitor, const char* handler);
    void DrinkArrives(GameObject* visitor);
    void DrinkLeaves(GameObject* visitor);
    void AccessoryArrives(GameObject* visitor);
    void GiveBack(GameObject* item, Image* itemImage);
    void RecordSize(GameObject* item);
    void Fail(const char* handler, const std::string& what);
    void WarnOnce(const std::string& key, const std::string& text);

    Handle<DragAndDropTarvo> TmpDrag;
    std::unique_ptr<GeneratePrefab> prefabScript;
    Vec3 itemScale{};
    Vec2 colsize{};
    const Sprite* oldHats = nullptr;
    float width = 0.0f;
    float height = 0.0f;
    bool change = false;
    int index = 0;
    Handle<GameObject> _abc;
    std::set<std::string> warned_;

    static Handle<QuillbyEating> _instance;
};

}  // namespace pw
