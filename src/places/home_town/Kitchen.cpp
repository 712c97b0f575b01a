/*
 * The click handlers each work one toy or appliance through the objects wired to its handles; when
 * those are missing, a handler logs a message and leaves the room as it is. The car and the milk
 * machine switch their own button off for the length of a run and schedule the method that ends
 * it, CarStop or MachineOn. The sink instead runs a coroutine steered by the _Start and _Stop
 * flags. Update has one job, turning the tyres while CarMoveTyre is set.
 */
#include "places/home_town/Kitchen.h"

#include <string>

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/SoundManager.h"

namespace pw {

Handle<Kitchen> Kitchen::_instance;

namespace {

constexpr int kDoorSound = 16;
constexpr int kHorseSound = 26;
constexpr int kPourSound = 5;
constexpr int kSliceSound = 24;
constexpr float kCarDrive = 5.0f;
constexpr float kMilkPour = 2.5f;
constexpr float kSinkStep = 0.1f;
constexpr float kTyreTurn = -5.0f;  // degrees a frame, not scaled by the frame time

void sound(int n) {
    // The manager is looked up at each call; without one the room works silently.
    if (SoundManager* sm = SoundManager::Instance.get()) sm->PlayObjectsSounds(n);
}
void click() {
    if (SoundManager* sm = SoundManager::Instance.get()) sm->playClick();
}
void toggleDoor(const Handle<GameObject>& open, const Handle<GameObject>& closed, const char* which) {
    GameObject* o = open.get();
    GameObject* c = closed.get();
    if (!o || !c) {
        Debug::Log(std::string("Kitchen: the ") + which + " cupboard door needs its open and closed objects");
        return;
    }
    // Read once before either object changes. The open object's state decides for both, so exactly
    // one is switched on afterwards, even if the two had agreed before.
    const bool wasOpen = o->activeSelf();
    o->SetActive(!wasOpen);
    c->SetActive(wasOpen);
}
void turn(const Handle<GameObject>& h) {
    if (GameObject* g = h.get()) {
        Vec3 e = g->transform()->localEulerAngles();
        // At 60 frames a second this comes to 300 degrees a second.
        e.z += kTyreTurn;
        g->transform()->setLocalEulerAngles(e);
    }
}
Button* buttonOn(const Handle<Animation>& h) {
    Animation* a = h.get();
    return a ? a->GetComponent<Button>() : nullptr;
}
// The machine's button sits on the parent of the falling milk, so it is reached through that
// image. A missing image, parent or button gives null.
Button* milkButton(Image* falling) {
    Transform* p = falling ? falling->transform()->parent() : nullptr;
    return p ? p->gameObject()->GetComponent<Button>() : nullptr;
}
void level(Image* img, float a) {
    // Replaces the whole colour with white at this alpha, so any tint is dropped; a null image is
    // skipped.
    if (img) img->color = Color{1, 1, 1, a};
}

}  // namespace

void Kitchen::Start() {
    // The first kitchen to start keeps the handle; a later one takes it only if it is empty by
    // then.
    if (!_instance) _instance = this;
}

void Kitchen::Update() {
    if (!CarMoveTyre) return;
    turn(Tyre1);
    turn(Tyre2);
}

void Kitchen::DoorClicked(int _temp) {
    sound(kDoorSound);
    if (_temp == 1) toggleDoor(leftOpen, leftClose, "left");
    else if (_temp == 2) toggleDoor(RightOpen, RightClose, "right");
}

// Shows looks[index] and then moves index on, so index names the look for the next click and not
// the one on screen. With three looks and index 2, the third is shown and index wraps to 0. Paired
// targets share a list but have an index each, so they change independently. A missing target or
// an empty list returns false with index untouched.
bool Kitchen::showLook(const std::vector<const Sprite*>& looks, const char* list, Image* target, const char* what,
                       int& index, bool nativeSize) {
    if (!target) {
        Debug::Log(std::string("Kitchen: no ") + what + " to change");
        return false;
    }
    if (looks.empty()) {
        Debug::LogWarning(std::string("Kitchen: ") + list + " holds no look for " + what + "; it stays as it is");
        return false;
    }
    // If the list is shorter than the saved index expects, it starts again from the first look.
    if (index >= int(looks.size())) index = 0;
    target->sprite = looks[size_t(index)];
    // Carpets take the size of their new sprite; plants and the picture keep the size they have.
    if (nativeSize) target->SetNativeSize();
    index = index + 1 >= int(looks.size()) ? 0 : index + 1;
    return true;
}

void Kitchen::CarpetClicked(int _tempCarpet) {
    click();
    if (_tempCarpet == 1) showLook(Carpets, "Carpets", Carpet.get(), "Carpet", _tempCarpetIndex, true);
    else if (_tempCarpet == 2) showLook(Carpets, "Carpets", Carpet2.get(), "Carpet2", _tempCarpetIndex2, true);
}

void Kitchen::PlantClicked(int _tempPot) {
    click();
    if (_tempPot == 1) showLook(Plants, "Plants", Flower.get(), "Flower", _tempFlowerIndex, false);
    else if (_tempPot == 2) showLook(Plants, "Plants", Flower2.get(), "Flower2", _tempFlowerIndex2, false);
}

void Kitchen::PicClicked() {
    click();
    showLook(_pics, "_pics", Pic.get(), "Pic", _tempPicIndex, false);
}

void Kitchen::HorseClicked() {
    Animation* h = Horse.get();
    if (!h) {
        Debug::Log("Kitchen: no Horse to rock");
        return;
    }
    // The clip player's own state is the toggle, so after a clip has ended by itself the next
    // click starts it again.
    if (h->isPlaying()) {
        h->Stop();
        click();
    } else {
        h->Play();
        sound(kHorseSound);
    }
}

void Kitchen::ToyClicked() {
    click();
    Animation* toy = Toy.get();
    if (!toy) {
        Debug::Log("Kitchen: no Toy to play");
        return;
    }
    if (toy->isPlaying()) toy->Stop();
    else toy->Play();
}

void Kitchen::CarClicked() {
    Animation* car = Car.get();
    if (!car) {
        Debug::LogWarning("Kitchen: no Car to drive");
        return;
    }
    car->Play();
    CarMoveTyre = true;
    // Off until CarStop, so a second click cannot schedule another CarStop during the drive.
    if (Button* b = buttonOn(Car)) b->setEnabled(false);
    Invoke("CarStop", kCarDrive);
}

void Kitchen::CarStop() {
    // Cleared before the car is looked up, so the tyres stop even if the car has gone.
    CarMoveTyre = false;
    if (Button* b = buttonOn(Car)) b->setEnabled(true);
    if (Animation* car = Car.get()) car->Stop();
}

void Kitchen::SinkController(int _IsOn) {
    // Other numbers are dropped before the flags are touched, so they cannot interrupt a fill or a
    // drain.
    if (_IsOn != 1 && _IsOn != 2) return;
    Image* tap = WaterFromTap.get();
    if (!tap) {
        Debug::Log("Kitchen: no WaterFromTap for the sink");
        return;
    }
    const bool on = _IsOn == 1;
    // The flags are set as opposites, and routines already running read them too. Closing the tap
    // ends their fill loop and sends them on to drain; opening it ends their drain loop, and the
    // routine started by this press does the filling.
    _Start = on;
    _Stop = !on;
    tap->setEnabled(on);
    if (AudioSource* a = tap->GetComponent<AudioSource>()) {
        if (on) a->Play();
        else a->Stop();
    }
    StartCoroutine(SinkLevel(), "SinkLevel");
}

// Routines started earlier run on beside this one, so quick presses fill or drain faster.
Routine Kitchen::SinkLevel() {
    // A step adds 0.1 after 0.1 s, so one routine fills an empty sink in about ten steps, or one
    // second. The end is judged by the image's alpha, while the level itself is kept in
    // waterLayerColor.
    while (_Start) {
        Image* water = SinkWater.get();
        if (!water) {
            Debug::LogWarning("Kitchen: no SinkWater to fill");
            co_return;
        }
        if (water->color.a >= 1.0f) break;
        waterLayerColor += kSinkStep;
        co_await WaitForSeconds(kSinkStep);
        // The images are looked up again because they may have gone during the wait. The level is
        // read now as well, so it includes steps added by other routines.
        level(SinkWater.get(), waterLayerColor);
        level(Bubbles.get(), waterLayerColor);
    }
    // A routine that left the loop above because the sink was full finds _Stop false here and
    // ends.
    while (_Stop) {
        Image* water = SinkWater.get();
        if (!water) {
            Debug::LogWarning("Kitchen: no SinkWater to drain");
            co_return;
        }
        if (water->color.a <= 0.0f) break;
        waterLayerColor -= kSinkStep;
        co_await WaitForSeconds(kSinkStep);
        level(SinkWater.get(), waterLayerColor);
        level(Bubbles.get(), waterLayerColor);
    }
}

void Kitchen::FrigDoorClicked() {
    Transform* inside = frigItemsContainer.get();
    GameObject* open = DoorOpen.get();
    GameObject* closed = DoorClose.get();
    if (!inside || !open || !closed) {
        Debug::Log("Kitchen: the fridge needs frigItemsContainer, DoorOpen and DoorClose");
        return;
    }
    // Gathered afresh at each click, so items taken out or put in since the last one are accounted
    // for.
    bxc.clear();
    rb.clear();
    // Inactive objects are left out. Opening relies on disabled colliders still being found, since
    // closing is what disabled them.
    for (BoxCollider2D* b : inside->gameObject()->GetComponentsInChildren<BoxCollider2D>(false)) bxc.push_back(b);
    for (Rigidbody2D* r : inside->gameObject()->GetComponentsInChildren<Rigidbody2D>(false)) rb.push_back(r);
    sound(kDoorSound);
    if (open->activeSelf()) {
        open->SetActive(false);
        closed->SetActive(true);
        for (const Handle<BoxCollider2D>& b : bxc)
            if (BoxCollider2D* box = b.get()) box->setEnabled(false);
        for (const Handle<Rigidbody2D>& r : rb)
            if (Rigidbody2D* body = r.get()) {
                // With their colliders off the items have nothing to rest on, so gravity and speed
                // are removed to keep them from falling. Opening brings back the colliders and
                // leaves gravity at 0.
                body->setGravityScale(0.0f);
                body->setVelocity({0, 0});
            }
    } else {
        open->SetActive(true);
        closed->SetActive(false);
        for (const Handle<BoxCollider2D>& b : bxc)
            if (BoxCollider2D* box = b.get()) box->setEnabled(true);
    }
}

void Kitchen::MilkMachineClicked() {
    Image* falling = Falling.get();
    Image* splash = Falling_Colliding.get();
    Image* cup = Cup.get();
    Button* b = milkButton(falling);
    // The parts are checked together before anything changes, so a pour does not begin without the
    // button that has to be restored after it.
    if (!falling || !splash || !cup || !b) {
        Debug::Log("Kitchen: the milk machine needs Falling (with a button on its parent), Falling_Colliding and Cup");
        return;
    }
    sound(kPourSound);
    falling->setEnabled(true);
    splash->setEnabled(true);
    b->setEnabled(false);
    // The cup turns full as the pour begins, and MachineOn leaves it that way.
    cup->sprite = FullCup;
    Invoke("MachineOn", kMilkPour);
}

// Ends the pour. The parts are looked up again, since they may have gone in the meantime.
// Disabling the falling image does not hide its parent, so the button can still be reached through
// it.
void Kitchen::MachineOn() {
    if (Image* f = Falling.get()) f->setEnabled(false);
    if (Image* s = Falling_Colliding.get()) s->setEnabled(false);
    if (Button* b = milkButton(Falling.get())) b->setEnabled(true);
    else Debug::LogWarning("Kitchen: no milk machine button to switch back on");
}

void Kitchen::BreadClicked() {
    Transform* spot = BreadPosition.get();
    GameObject* slice = BreadSlicePrefabs.get();
    if (!spot || !slice) {
        Debug::Log("Kitchen: the bread spot needs BreadPosition and BreadSlicePrefabs");
        return;
    }
    // The children of the spot are the record of a slice in place: a new one is cut once the last
    // has been moved out from under BreadPosition.
    if (spot->childCount() != 0) {
        Debug::Log("Finish First Slice Than Make Other ");
        return;
    }
    GameObject* made = Instantiate(slice, spot);
    _tempBreadSlice = made;
    // Centres the slice on the spot, whatever position the prefab carries.
    made->transform()->setLocalPosition({0, 0, 0});
    sound(kSliceSound);
}

PW_REGISTER(Kitchen) { Kitchen::reflect(t); }

// CarStop and MachineOn are registered under the same names that Invoke passes as strings, so a
// rename has to keep both places in step.
void Kitchen::reflect(TypeBuilder<Kitchen>& t) {
    using K = Kitchen;
    t.field("leftOpen", &K::leftOpen)
        .field("leftClose", &K::leftClose)
        .field("RightClose", &K::RightClose)
        .field("RightOpen", &K::RightOpen)
        .field("Carpets", &K::Carpets)
        .field("Carpet", &K::Carpet)
        .field("Carpet2", &K::Carpet2)
        .field("Plants", &K::Plants)
        .field("Flower", &K::Flower)
        .field("Flower2", &K::Flower2)
        .field("Horse", &K::Horse)
        .field("Toy", &K::Toy)
        .field("BreadSlicePrefabs", &K::BreadSlicePrefabs)
        .field("BreadPosition", &K::BreadPosition)
        .field("Car", &K::Car)
        .field("Tyre1", &K::Tyre1)
        .field("Tyre2", &K::Tyre2)
        .state("CarMoveTyre", &K::CarMoveTyre)
        .field("WaterFromTap", &K::WaterFromTap)
        .field("SinkWater", &K::SinkWater)
        .field("Bubbles", &K::Bubbles)
        .field("Pic", &K::Pic)
        .field("_pics", &K::_pics)
        .field("frigItemsContainer", &K::frigItemsContainer)
        .field("DoorOpen", &K::DoorOpen)
        .field("DoorClose", &K::DoorClose)
        .field("Falling", &K::Falling)
        .field("Falling_Colliding", &K::Falling_Colliding)
        .field("Cup", &K::Cup)
        .field("EmptyCup", &K::EmptyCup)
        .field("FullCup", &K::FullCup)
        .state("Instance", [](const K&) { return WriteCtx{}.ref(K::Instance().get()); })
        .state("_tempCarpetIndex", &K::_tempCarpetIndex)
        .state("_tempCarpetIndex2", &K::_tempCarpetIndex2)
        .state("_tempFlowerIndex", &K::_tempFlowerIndex)
        .state("_tempFlowerIndex2", &K::_tempFlowerIndex2)
        .state("_tempPicIndex", &K::_tempPicIndex)
        .state("_Start", &K::_Start)
        .state("_Stop", &K::_Stop)
        .state("waterLayerColor", &K::waterLayerColor)
        .state("bxc", &K::bxc)
        .state("rb", &K::rb)
        .field("_tempBreadSlice", &K::_tempBreadSlice)
        .method("DoorClicked", &K::DoorClicked)
        .method("CarpetClicked", &K::CarpetClicked)
        .method("PlantClicked", &K::PlantClicked)
        .method("PicClicked", &K::PicClicked)
        .method("HorseClicked", &K::HorseClicked)
        .method("ToyClicked", &K::ToyClicked)
        .method("CarClicked", &K::CarClicked)
        .method("CarStop", &K::CarStop)
        .method("SinkController", &K::SinkController)
        .method("FrigDoorClicked", &K::FrigDoorClicked)
        .method("MilkMachineClicked", &K::MilkMachineClicked)
        .method("MachineOn", &K::MachineOn)
        .method("BreadClicked", &K::BreadClicked);
}

}  // namespace pw
