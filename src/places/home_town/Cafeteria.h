#pragma once
// The café's controller: the front door, the oven door with its food hint, the coffee stream and
// the juicer, which spins while it runs and at its stop shows the next juice in the jug and takes
// the fruit that was put in.
#include <vector>

#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class Animation;
class Animator;
class AudioSource;
class Image;
class Rigidbody2D;
template <class T> class TypeBuilder;

class Cafeteria : public Component {
public:
    Handle<Animation> MainDoor;
    Handle<Image> OvenLight;
    Handle<Image> OvenDooropen;
    Handle<Image> OvenDoorClose;
    Handle<Image> OvenIndicator;  // scene data only; this controller leaves it alone
    Handle<Image> OvenitemIndicator;
    Handle<Image> CoffeeLayer;
    Handle<Animator> JuicerBtn;
    Handle<Image> Juice;
    bool juicerPlay = false;
    std::vector<const Sprite*> DiffertJuice;
    Handle<AudioSource> JuicerSound;

    // The first café controller still alive; nothing reads it.
    static Handle<Cafeteria> Instance() { return _instance; }

    void Start() override;

    // Buttons.
    void MainDoorClicked();
    void OvenBtnController();
    void CoffeeMachineClicked();
    void JuicerBtnCliked();
    // Called by name after the button delays.
    void DoorBtnEnabled();
    void CoffeeMachineBtnEnabled();

    Routine JuiceRotate();

    static void reflect(TypeBuilder<Cafeteria>& t);

private:
    void juicerStopped();

    int _tempjuice = 0;
    Handle<GameObject> _Jug;
    std::vector<Handle<Rigidbody2D>> _fruit;
    static Handle<Cafeteria> _instance;
};

}  // namespace pw
