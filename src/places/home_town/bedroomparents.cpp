/*
 * Turns the bedroom's button presses into effects on scene objects. Most handlers are thin calls
 * into toggle, shake or toggleTween, which take a handle, act on its object and log a warning when
 * it yields null. The wardrobe's work is left to door_, which gets a new set of raw pointers from
 * parts() on each call. The tap counter stays in this class and is lent to the door. Update()
 * reaches the door only while a close is pending.
 */
#include "places/home_town/bedroomparents.h"

#include <string>

#include "platform/anim/Tween.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Button.h"
#include "shell/AchievementUpdater.h"

namespace pw {

// The values fill WardrobeDoor::Parts by position, so they must keep that struct's declaration
// order. Garment i belongs to page i: dress1 is entry 0 and dress12 entry 11. An unset garment
// must keep its null slot, or those after it would move to the wrong page.
WardrobeDoor::Parts bedroomparents::parts() const {
    return {this,
            dleft.get(),
            dright.get(),
            scroll.get(),
            next.get(),
            back.get(),
            {dress1.get(), dress2.get(), dress3.get(), dress4.get(), dress5.get(), dress6.get(), dress7.get(),
             dress8.get(), dress9.get(), dress10.get(), dress11.get(), dress12.get()}};
}

void bedroomparents::Start() { door_.start(parts()); }
void bedroomparents::Update() {
    // The door gets count by value here; only tap() takes it by reference and can change it.
    if (door_.pending()) door_.update(parts(), count);
}

void bedroomparents::toggle(const Handle<GameObject>& o, const char* what) {
    // The new state is derived from the object itself, so a change made elsewhere is respected by
    // the next press.
    if (GameObject* g = o.get())
        g->SetActive(!g->activeSelf());
    else
        Log::warning("bedroomparents on \"" + name() + "\": " + what + " is not set");
}

void bedroomparents::shake(const Handle<GameObject>& o, float amount, const char* what) {
    if (GameObject* g = o.get())
        Tween::ShakeRotation(g->transform(), 0.5f, amount).SetEase(Ease::InOutBounce);
    else
        Log::warning("bedroomparents on \"" + name() + "\": " + what + " is not set");
}

void bedroomparents::toggleTween(const Handle<GameObject>& o, const char* what) {
    // The first loop tween decides: if it is on, the object's tweens are told to stop, otherwise
    // to run.
    if (GameObject* g = o.get())
        setLoopTweens(g, !loopTweenRuns(g));
    else
        Log::warning("bedroomparents on \"" + name() + "\": " + what + " is not set");
}

void bedroomparents::drawer() { toggle(draw, "draw"); }

void bedroomparents::plant1() {
    shake(plants1, 3.0f, "plants1");
    // Both plants add to the same key. shake() returns nothing, so the 50 is reported even when
    // the plant is not set.
    if (AchievementUpdater* a = AchievementUpdater::Instance.get()) a->Add("Plants Shaking", 50.0f);
}

void bedroomparents::plant2() {
    shake(plants2, 2.0f, "plants2");
    if (AchievementUpdater* a = AchievementUpdater::Instance.get()) a->Add("Plants Shaking", 50.0f);
}

void bedroomparents::mashrooms() { shake(mashroom, 2.0f, "mashroom"); }
void bedroomparents::teady_action() { toggleTween(teady, "teady"); }
void bedroomparents::clock_action() { toggleTween(needle, "needle"); }
void bedroomparents::light1_action() { toggle(light1, "light1"); }
void bedroomparents::light2_action() { toggle(light2, "light2"); }
void bedroomparents::light3_action() { toggle(light3, "light3"); }
void bedroomparents::wardrobedoor() { door_.tap(parts(), count); }

PW_REGISTER(bedroomparents) { bedroomparents::reflect(t); }

void bedroomparents::reflect(TypeBuilder<bedroomparents>& t) {
    using C = bedroomparents;
    // The names are plain strings, so the compiler does not notice one that no longer matches its
    // member.
    t.field("draw", &C::draw)
        .field("plants1", &C::plants1)
        .field("plants2", &C::plants2)
        .field("mashroom", &C::mashroom)
        .field("teady", &C::teady)
        .field("needle", &C::needle)
        .field("light1", &C::light1)
        .field("light2", &C::light2)
        .field("light3", &C::light3)
        .field("dress1", &C::dress1)
        .field("dress2", &C::dress2)
        .field("dress3", &C::dress3)
        .field("dress4", &C::dress4)
        .field("dress5", &C::dress5)
        .field("dress6", &C::dress6)
        .field("dress7", &C::dress7)
        .field("dress8", &C::dress8)
        .field("dress9", &C::dress9)
        .field("dress10", &C::dress10)
        .field("dress11", &C::dress11)
        .field("dress12", &C::dress12)
        .field("next", &C::next)
        .field("back", &C::back)
        .field("dleft", &C::dleft)
        .field("dright", &C::dright)
        .field("scroll", &C::scroll)
        .state("count", &C::count)
        .method("drawer", &C::drawer)
        .method("plant1", &C::plant1)
        .method("plant2", &C::plant2)
        .method("mashrooms", &C::mashrooms)
        .method("teady_action", &C::teady_action)
        .method("clock_action", &C::clock_action)
        .method("light1_action", &C::light1_action)
        .method("light2_action", &C::light2_action)
        .method("light3_action", &C::light3_action)
        .method("wardrobedoor", &C::wardrobedoor);
}

}  // namespace pw
