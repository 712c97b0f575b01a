/*
 * Runs four separate café devices from button presses. The front door and the coffee stream share
 * one pattern: the press switches the button off, and a delayed call by name switches it back on.
 * The oven press is handed on whole to OvenDoor, whose key Start prepares first. The juicer is a
 * toggle: juicerPlay drives the JuiceRotate coroutine, and when the flag drops the coroutine
 * itself calls juicerStopped, which changes the juice picture and hides the fruit.
 */
#include "places/home_town/Cafeteria.h"

#include <string>

#include "places/home_town/OvenDoor.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace pw {

Handle<Cafeteria> Cafeteria::_instance;

namespace {

constexpr float kDoorPause = 2.0f;
constexpr float kCoffeePour = 1.0f;
constexpr float kFlip = 0.1f;

// The door's button sits on the door or one of its children.
Button* doorButton(Animation* door) { return door ? door->GetComponentInChildren<Button>(true) : nullptr; }

// The coffee machine's button sits on the stream's grandparent.
Button* coffeeButton(Image* stream) {
    // Each step up is tested, so a stream with no parent or no grandparent gives null and the
    // callers report it.
    Transform* p = stream ? stream->transform()->parent() : nullptr;
    Transform* g = p ? p->parent() : nullptr;
    return g ? g->gameObject()->GetComponent<Button>() : nullptr;
}

}  // namespace

void Cafeteria::Start() {
    OvenDoor::InitKey();
    // A handle whose controller is gone reads as empty, so a later café can take the place; a
    // second one alive at the same time does not.
    if (!_instance) _instance = this;
}

void Cafeteria::MainDoorClicked() {
    Animation* door = MainDoor.get();
    Button* b = doorButton(door);
    if (!door || !b) {
        Debug::Log("Cafeteria: the front door needs MainDoor with a button on it");
        return;
    }
    // The button goes off as the animation starts and stays off for kDoorPause, 2 seconds, so
    // presses cannot restart the door meanwhile.
    door->Play();
    b->setEnabled(false);
    Invoke("DoorBtnEnabled", kDoorPause);
}

void Cafeteria::DoorBtnEnabled() {
    if (Button* b = doorButton(MainDoor.get())) b->setEnabled(true);
    else Debug::LogWarning("Cafeteria: no front door button to switch back on");
}

void Cafeteria::OvenBtnController() {
    OvenDoor::Press("Cafeteria", OvenLight.get(), OvenDooropen.get(), OvenDoorClose.get(), OvenitemIndicator.get(),
                    OvenDoor::Hint::ShowWhileZero);
}

void Cafeteria::CoffeeMachineClicked() {
    Image* stream = CoffeeLayer.get();
    Button* b = coffeeButton(stream);
    // Stream and button are both checked before either changes, so a half-wired machine never
    // pours with its button still live.
    if (!stream || !b) {
        Debug::Log("Cafeteria: the coffee machine needs CoffeeLayer with a button on its grandparent");
        return;
    }
    b->setEnabled(false);
    stream->setEnabled(true);
    Invoke("CoffeeMachineBtnEnabled", kCoffeePour);
}

// Undoes the press after kCoffeePour. Both objects are looked up again because they may have gone
// during the wait.
void Cafeteria::CoffeeMachineBtnEnabled() {
    Image* stream = CoffeeLayer.get();
    Button* b = coffeeButton(stream);
    if (!stream || !b) {
        Debug::Log("Cafeteria: the coffee machine lost CoffeeLayer or its button");
        return;
    }
    b->setEnabled(true);
    stream->setEnabled(false);
}

void Cafeteria::JuicerBtnCliked() {
    Animator* anim = JuicerBtn.get();
    AudioSource* sound = JuicerSound.get();
    if (!anim || !sound) {
        Debug::Log("Cafeteria: the juicer needs JuicerBtn and JuicerSound");
        return;
    }
    // The flag must flip before the coroutine starts: JuiceRotate tests it first and would
    // otherwise end at once. A stopping press only clears it, and the coroutine does the rest.
    juicerPlay = !juicerPlay;
    if (juicerPlay) {
        sound->Play();
        anim->SetInteger("Click", 1);
        StartCoroutine("JuiceRotate");
    } else {
        anim->SetInteger("Click", 2);
        sound->Stop();
    }
}

// Mirrors the picture left and right every 0.1 seconds, which looks like spinning. The flag is
// read only once per pair of flips, so juicerStopped can follow the stopping press by up to about
// 0.2 seconds. Juice is fetched anew after each wait in case it has gone.
Routine Cafeteria::JuiceRotate() {
    while (juicerPlay) {
        if (Image* j = Juice.get()) j->transform()->setLocalScale({-1, 1, 1});
        co_await WaitForSeconds(kFlip);
        if (Image* j = Juice.get()) j->transform()->setLocalScale({1, 1, 1});
        co_await WaitForSeconds(kFlip);
    }
    juicerStopped();
}

void Cafeteria::juicerStopped() {
    Image* juice = Juice.get();
    if (!juice) {
        Debug::LogWarning("Cafeteria: no Juice to show when the juicer stops");
        return;
    }
    juice->transform()->setLocalScale({1, 1, 1});
    if (DiffertJuice.empty()) {
        Debug::LogWarning("Cafeteria: DiffertJuice holds no juice; the jug stays as it is");
        return;
    }
    // Brings an index past the end of the list back to the first juice before it is used.
    if (_tempjuice >= int(DiffertJuice.size())) _tempjuice = 0;
    juice->sprite = DiffertJuice[size_t(_tempjuice)];
    Transform* jug = juice->transform()->parent();
    if (!jug) {
        Debug::LogWarning("Cafeteria: Juice has no jug around it");
        return;
    }
    _Jug = jug->gameObject();
    Debug::Log(jug->gameObject()->name);
    // Only the fruit of this run is kept. The bodies are gathered before any is switched off, and
    // they are hidden, not destroyed.
    _fruit.clear();
    for (Rigidbody2D* body : jug->gameObject()->GetComponentsInChildren<Rigidbody2D>(false)) {
        // A body on the jug itself would hide the jug with the fruit.
        if (body->gameObject() == jug->gameObject()) continue;
        _fruit.push_back(body);
    }
    for (const Handle<Rigidbody2D>& f : _fruit)
        if (Rigidbody2D* body = f.get()) body->gameObject()->SetActive(false);
    // Steps to the juice for the next stop and wraps at the end: with three sprites the stops show
    // 0, 1, 2 and then 0 again. The early returns above leave the index where it was.
    _tempjuice = _tempjuice + 1 >= int(DiffertJuice.size()) ? 0 : _tempjuice + 1;
}

PW_REGISTER(Cafeteria) { Cafeteria::reflect(t); }

void Cafeteria::reflect(TypeBuilder<Cafeteria>& t) {
    using C = Cafeteria;
    t.field("MainDoor", &C::MainDoor)
        .field("OvenLight", &C::OvenLight)
        .field("OvenDooropen", &C::OvenDooropen)
        .field("OvenDoorClose", &C::OvenDoorClose)
        .field("OvenIndicator", &C::OvenIndicator)
        .field("OvenitemIndicator", &C::OvenitemIndicator)
        .field("CoffeeLayer", &C::CoffeeLayer)
        .field("JuicerBtn", &C::JuicerBtn)
        .field("Juice", &C::Juice)
        .field("juicerPlay", &C::juicerPlay)
        .field("DiffertJuice", &C::DiffertJuice)
        .field("JuicerSound", &C::JuicerSound)
        .state("_instance", [](const C&) { return WriteCtx{}.ref(C::Instance().get()); })
        .state("_tempjuice", &C::_tempjuice)
        .state("_Jug", &C::_Jug)
        .state("_fruit", &C::_fruit)
        .method("MainDoorClicked", &C::MainDoorClicked)
        .method("DoorBtnEnabled", &C::DoorBtnEnabled)
        .method("OvenBtnController", &C::OvenBtnController)
        .method("CoffeeMachineClicked", &C::CoffeeMachineClicked)
        .method("CoffeeMachineBtnEnabled", &C::CoffeeMachineBtnEnabled)
        .method("JuicerBtnCliked", &C::JuicerBtnCliked)
        .routine("JuiceRotate", &C::JuiceRotate);
}

}  // namespace pw
