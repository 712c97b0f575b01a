#pragma once
// The component on every doll the child can place: its body-part images, the sprite sets of each
// pose and garment, the folded-garment template, and the flags that say where it is.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "interaction/CarriedCharacter.h"
#include "shell/GarmentWearer.h"
#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class BedController;
class SeatLayout;
class DragAndDropTarvo;
class GeneratePrefab;
class Image;

class QuillbyCharacters : public CarriedCharacter, public GarmentWearer {
public:
    QuillbyCharacters();
    ~QuillbyCharacters() override;

    Handle<Image> shirt;
    Handle<Image> pant;
    Handle<Image> eyes;
    Handle<Image> itemPicker;
    bool isFemale = false;
    bool isSitting = false;
    Handle<Image> frog;
    Handle<Image> bodymale;
    Handle<Image> leftarmhand;
    Handle<Image> leftarmholdinghand;
    Handle<Image> babyhand;
    Handle<GameObject> eye;
    const Sprite* normalShirts = nullptr;
    const Sprite* holdingShirts = nullptr;
    const Sprite* normalPant = nullptr;
    const Sprite* leftarms = nullptr;
    const Sprite* rightarms = nullptr;
    const Sprite* leftarmholdings = nullptr;
    const Sprite* sittingPant = nullptr;
    const Sprite* normalFrog = nullptr;
    const Sprite* normalFrogHolding = nullptr;
    const Sprite* sittingFrog = nullptr;
    const Sprite* sittingFrogHolding = nullptr;
    Handle<GameObject> myFoldingDress;
    const Sprite* myFoldingShirt = nullptr;
    const Sprite* myFoldingPant = nullptr;
    const Sprite* myFoldingFrog = nullptr;
    bool inPanel = true;
    bool isSleeping = false;
    bool changeMyDress = false;
    Vec3 myLocalScale{};
    Handle<Transform> myBedPosition2;
    bool yes = false;
    Handle<DragAndDropTarvo> TmpDrag;
    std::unique_ptr<GeneratePrefab> prefabScript;
    Handle<SeatLayout> boat;
    Handle<BedController> bed_new;
    Handle<GameObject> TempChair;
    Handle<GameObject> TempBoat;
    Handle<GameObject> face;
    int count = 0;
    int count1 = 0;
    bool temps = false;
    const Sprite* standingbody = nullptr;
    const Sprite* sittingbody = nullptr;
    Handle<GameObject> oldItem;
    const Sprite* oldSprite = nullptr;
    Vec3 pickItemScale{};
    Vec2 colsize{};
    bool sendScale = false;
    Handle<Image> left_arm;
    Handle<Image> leftholdingarm;
    Handle<Image> right_arm;
    bool tagchanged = false;
    Handle<GameObject> tempShirt;
    Handle<GameObject> tempPent;
    float width = 0;
    float height = 0;

    void Start() override;
    void OnMouseDown() override;

    // Furniture and held items react through the character's contacts.
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& c) override;

    // What the drag controller needs of a carried character.
    void LeavePanel() override { inPanel = false; }
    bool StandUpForCarrying() override { return std::exchange(isSitting, false); }
    Vec3 CarriedScale() const override { return myLocalScale; }
    GameObject* FaceObject() const override { return face.get(); }

    // What a garment's sprite memory needs.
    const Sprite* SittingFrockSprite() const override { return sittingFrog; }
    void WearRestored(const Sprite* standing, bool foldedFrockToo) override;
    void WearRestoredSitting(const Sprite* sitting) override { sittingPant = sittingFrog = sittingFrogHolding = sitting; }

    void custom_start();
    void Init();
    // A loose copy of `item` made at `position` (sized like the last held item when sendScale is set).
    GameObject* generatePrefabs(GameObject* item, Transform* position);

    // Seats, beds, boats, held items and dressing.
    void PickAbleItemsActivated(GameObject* item);
    void ChairColliderOn() override;
    void BoatColliderOn() override;
    void AfterSleepAwake() override;
    void ChangeDress(GameObject* garment);
    void ChangePant(GameObject* garment);
    void ChangeShirt(GameObject* garment);
    void ChangeFrog(GameObject* garment);

    // Pose rules: each sets only the images it names.
    bool IsHolding() const;
    void HoldingPose();    // an item is taken into the hand
    void ChairSitPose();   // sitting on a chair or seat
    void SwingSitPose();   // sitting on the swing
    void StandUpPose();    // getting up from a seat
    void PantOnPose(bool newIsFrog, const Sprite* newFrogSit);
    void ShirtOnPose(const Sprite* newFrogSit);
    void FrogOnPose();

    // The character is the object in the drag controller's hand.
    bool IsDragged() const;

private:
    DragAndDropTarvo* dragController() const;
    void StopPhysics();
    void warnOnce(const std::string& text);

    // Trigger enter.
    void HandSwapRule(GameObject* other);
    void BedRule(GameObject* bed);
    void ShowerRule(GameObject* shower);
    void BoatRule(GameObject* boatObject);
    // Trigger stay.
    void ChairRule(GameObject* chair);
    void TakeSeat(GameObject* chair);
    void BedInUseRule();
    // Trigger exit.
    void GettingUpRule(GameObject* bed);
    void EnterRules(GameObject* other);

    std::set<std::string> warned_;
};

}  // namespace pw
