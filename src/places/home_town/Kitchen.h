#pragma once
// The town kitchen's controller: every prop is a button bound to one of its methods — cupboard
// doors, carpets, flower pots and a picture that change at each tap, a rocking horse, a toy, a toy
// car, a sink that fills and drains, a fridge, a milk machine and a bread spot.
#include <vector>

#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class Animation;
class BoxCollider2D;
class Image;
class Rigidbody2D;
template <class T> class TypeBuilder;

class Kitchen : public Component {
public:
    Handle<GameObject> leftOpen;
    Handle<GameObject> leftClose;
    Handle<GameObject> RightClose;
    Handle<GameObject> RightOpen;
    std::vector<const Sprite*> Carpets;
    Handle<Image> Carpet;
    Handle<Image> Carpet2;
    std::vector<const Sprite*> Plants;
    Handle<Image> Flower;
    Handle<Image> Flower2;
    Handle<Animation> Horse;
    Handle<Animation> Toy;
    Handle<GameObject> BreadSlicePrefabs;
    Handle<Transform> BreadPosition;
    Handle<Animation> Car;
    Handle<GameObject> Tyre1;
    Handle<GameObject> Tyre2;
    Handle<Image> WaterFromTap;
    Handle<Image> SinkWater;
    Handle<Image> Bubbles;
    Handle<Image> Pic;
    std::vector<const Sprite*> _pics;
    Handle<Transform> frigItemsContainer;
    Handle<GameObject> DoorOpen;
    Handle<GameObject> DoorClose;
    Handle<Image> Falling;
    Handle<Image> Falling_Colliding;
    Handle<Image> Cup;
    const Sprite* EmptyCup = nullptr;
    const Sprite* FullCup = nullptr;
    Handle<GameObject> _tempBreadSlice;

    // The first town kitchen controller still alive; nothing reads it.
    static Handle<Kitchen> Instance() { return _instance; }

    void Start() override;
    void Update() override;

    // Buttons.
    void DoorClicked(int _temp);
    void CarpetClicked(int _tempCarpet);
    void PlantClicked(int _tempPot);
    void PicClicked();
    void HorseClicked();
    void ToyClicked();
    void CarClicked();
    void SinkController(int _IsOn);
    void FrigDoorClicked();
    void MilkMachineClicked();
    void BreadClicked();
    // Called by name after their delays.
    void CarStop();
    void MachineOn();

    static void reflect(TypeBuilder<Kitchen>& t);

private:
    Routine SinkLevel();
    bool showLook(const std::vector<const Sprite*>& looks, const char* list, Image* target, const char* what,
                  int& index, bool nativeSize);

    bool CarMoveTyre = false;
    int _tempCarpetIndex = 0;
    int _tempCarpetIndex2 = 0;
    int _tempFlowerIndex = 0;
    int _tempFlowerIndex2 = 0;
    int _tempPicIndex = 0;
    bool _Start = false;
    bool _Stop = false;
    float waterLayerColor = 0.0f;
    std::vector<Handle<BoxCollider2D>> bxc;
    std::vector<Handle<Rigidbody2D>> rb;
    static Handle<Kitchen> _instance;
};

}  // namespace pw
