/*
 * Runs the hall way's buttons on objects addressed by fixed index, and registers two drag rules
 * for the cat. Handlers that need an object fetch it through item(), which warns and gives null
 * when it is absent, and then leave without acting. No on/off flags are kept: whether the fire
 * burns or the clock runs is read from the objects. Start() publishes the controller in _instance,
 * where the drag rules look it up.
 */
#include "places/home_town/hallway.h"

#include <initializer_list>
#include <string>

#include "interaction/DropRules.h"
#include "platform/anim/LoopTween.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/render/SpriteField.h"
#include "shell/AchievementUpdater.h"

namespace pw {

Handle<hallway> hallway::_instance;

namespace {

// The first entry speaks for the whole clock when a tap has to choose between starting and
// stopping.
constexpr int kClockParts[] = {5, 6, 7, 10, 11};
constexpr int kDecorations[] = {8, 9};

void report(const std::string& key) {
    if (AchievementUpdater* a = AchievementUpdater::Instance.get()) a->Add(key, 50.0f);
}

// A prop's swing runs while its tween component is on; the first one stands for the prop.
bool swinging(GameObject* prop) {
    // A prop without a LoopTween counts as standing still.
    auto* lt = prop->GetComponent<LoopTween>();
    return lt && lt->enabled();
}

void setSwing(GameObject* prop, bool on) {
    for (LoopTween* lt : prop->GetComponents<LoopTween>()) lt->setEnabled(on);
}

}  // namespace

// Only the upper bound is tested, so index must be 0 or more; the callers pass constants.
GameObject* hallway::item(int index) const {
    GameObject* o = index < static_cast<int>(items.size()) ? items[index].get() : nullptr;
    if (!o) Debug::LogWarning("hallway on '" + name() + "' has no item " + std::to_string(index));
    return o;
}

void hallway::Start() {
    _instance = this;
    // The clock stands still until tapped. A missing part has nothing to stop; the clock's button
    // reports it when tapped.
    for (int i : kClockParts) {
        GameObject* part = i < static_cast<int>(items.size()) ? items[i].get() : nullptr;
        if (part && swinging(part)) setSwing(part, false);
    }
}

void hallway::toggle(int index) {
    if (GameObject* o = item(index)) o->SetActive(!o->activeSelf());
}

void hallway::light() { toggle(0); }

void hallway::light1() { toggle(2); }

void hallway::fire_action() {
    GameObject* fire = item(1);
    if (!fire) return;
    // Only lighting the fire is reported; putting it out adds nothing.
    if (!fire->activeSelf()) {
        report("Chimni");
        fire->SetActive(true);
    } else {
        fire->SetActive(false);
    }
}

void hallway::shake(int index) {
    GameObject* plant = item(index);
    if (!plant) return;
    // A tap during a shake starts again from the plant's resting angle, not from a shaken one.
    Tweens::Kill(plant->transform(), true);
    Tween::ShakeRotation(plant->transform(), 0.5f, 2.0f).SetEase(Ease::InOutBounce);
}

void hallway::plant1() { shake(4); }

void hallway::plant2() { shake(3); }

void hallway::clock_action() {
    GameObject* parts[5];
    // All five parts are collected before one is changed, so a missing part cannot leave the clock
    // half running.
    for (int k = 0; k < 5; ++k)
        if (!(parts[k] = item(kClockParts[k]))) return;
    // Part 5 decides for all: if it swings, the five are stopped, even one that was already still,
    // so parts that differ come back into step.
    const bool stop = swinging(parts[0]);
    for (GameObject* p : parts) setSwing(p, !stop);
    // Looked up by name on each tap. The parts have already switched by now, so without the sound
    // the clock still works silently.
    GameObject* sound = GameObject::Find("clock_s");
    AudioSource* audio = sound ? sound->GetComponent<AudioSource>() : nullptr;
    if (!audio) {
        Debug::LogWarning("hallway: no \"clock_s\" with an audio source");
        return;
    }
    stop ? audio->Stop() : audio->Play();
}

void hallway::jinks_action() {
    GameObject* a = item(kDecorations[0]);
    // The second lookup is skipped when the first fails, so one warning is logged and b alone
    // tells whether both exist.
    GameObject* b = a ? item(kDecorations[1]) : nullptr;
    if (!b) return;
    const bool stop = swinging(a);
    setSwing(a, !stop);
    setSwing(b, !stop);
}

void hallway::trainach() { report("Train"); }

PW_REGISTER(hallway) {
    t.field("items", &hallway::items)
        .field("catstand", &hallway::catstand)
        .field("catsit", &hallway::catsit)
        .method("light", &hallway::light)
        .method("light1", &hallway::light1)
        .method("fire_action", &hallway::fire_action)
        .method("plant1", &hallway::plant1)
        .method("plant2", &hallway::plant2)
        .method("clock_action", &hallway::clock_action)
        .method("jinks_action", &hallway::jinks_action)
        .method("trainach", &hallway::trainach)
        .state("_instance", [](const hallway&) { return WriteCtx{}.ref(hallway::Instance().get()); });
}

// The drag rules that read this place's pictures; their orders slot them into the sequence of the
// generic rules in interaction/DropRules.cpp.
namespace {

using Ctx = DropRules::Ctx;
using Step = DropRules::Step;

// Instance() is asked for inside the lambda, when the rule runs. At registration the handle is
// still empty, since Start() fills it later.
const DropRules::Registration pickUpCat{
    Step::PickUpFirst, 80, DropRules::namedIn("cat", "hall way", [](const Ctx& c) {
        if (auto* p = c.place(hallway::Instance(), "hallway")) c.showSprite(p->catstand, "catstand", true);
    })};

// The counterpart of pickUpCat: the cat changes from catstand to catsit on the drop.
const DropRules::Registration dropCat{
    Step::Drop, 0, DropRules::namedIn("cat", "hall way", [](const Ctx& c) {
        if (auto* p = c.place(hallway::Instance(), "hallway")) c.showSprite(p->catsit, "catsit", true);
    })};

}  // namespace

}  // namespace pw
