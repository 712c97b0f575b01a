/*
 * Drives the corridor's toys and its look on entry. EnterRoom schedules w8s, which picks the
 * background, and a1, which hides the banner, and moves the item bar to its start. The bell and
 * the clock each keep a tap count that goes from 0 to 1 and back, so odd taps start them and even
 * taps stop them. The torches keep no count and go by whether their object is showing.
 */
#include "places/school_castle/main_corridor.h"

#include <string>

#include "ads/AssignAdIds_WQ.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/SpriteField.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/effects/SpriteAnimation.h"

namespace pw {

// Null until Start has run; a corridor that starts later replaces it.
Handle<main_corridor> main_corridor::instance;

namespace {

// Tests visibility in the hierarchy, not the object's own switch: a torch under a hidden parent
// counts as off, so it is switched on.
void toggle(GameObject* o, const char* what) {
    if (!o) {
        Debug::LogWarning(std::string("main_corridor: ") + what + " has no object to switch");
        return;
    }
    o->SetActive(!o->activeInHierarchy());
}

// Looked up by name at each use, so no reference has to be set in the scene; callers must accept
// null.
AudioSource* clockSound() {
    GameObject* g = GameObject::Find("clock_s");
    AudioSource* a = g ? g->GetComponent<AudioSource>() : nullptr;
    if (!a) Debug::LogWarning("main_corridor: no \"clock_s\" with an audio source");
    return a;
}

}  // namespace

void main_corridor::Start() {
    instance = this;
    if (brokenplates.size() < 3)
        Debug::LogWarning("main_corridor on '" + name() + "': brokenplates needs three sprites, has " +
                          std::to_string(brokenplates.size()));
}

void main_corridor::OnEnable() { EnterRoom(); }

void main_corridor::EnterRoom() {
    Invoke("w8s", 0.2f);
    // Hiding is repeated at 0.1, 0.2 and 0.3 s, so a banner that comes up between these calls is
    // taken down again.
    Invoke("a1", 0.1f);
    Invoke("a1", 0.2f);
    Invoke("a1", 0.3f);
    // The scooter's and the plant's locks are read but the bar stays at its start whatever they hold.
    (void)PlayerPrefs::GetInt("scootysave");
    (void)PlayerPrefs::GetInt("plantsave");
    if (GameObject* bar = content.get()) bar->transform()->setLocalPosition({0, 0, 0});
    else Debug::LogWarning("main_corridor on '" + name() + "' has no item bar content");
}

void main_corridor::a1() {
    if (AssignAdIds_WQ* ads = AssignAdIds_WQ::instance.get()) ads->HideBanner();
}

void main_corridor::w8s() {
    // No backgrounds at all: a place that keeps this controller only for its broken looks.
    if (!bg.empty() && bg.size() < 9)
        Debug::LogWarning("main_corridor on '" + name() + "': bg needs nine backgrounds, has " +
                          std::to_string(bg.size()));
    // Extra entries past the ninth are left untouched. With three backgrounds the first is shown
    // and the other two hidden, after the warning.
    for (size_t i = 0; i < bg.size() && i < 9; ++i)
        if (GameObject* b = bg[i].get()) b->SetActive(i == 0);
}

// Effect, sound and animation are each optional: a missing one doesn't stop the others, and the
// tap still counts.
void main_corridor::bell_action(GameObject* bell) {
    ParticleSystem* effect = bell_p.get();
    AudioSource* ring = effect ? effect->GetComponent<AudioSource>() : nullptr;
    if (!effect) Debug::LogWarning("main_corridor on '" + name() + "' has no bell effect (bell_p)");
    SpriteAnimation* anim = bell ? bell->GetComponent<SpriteAnimation>() : nullptr;
    if (!anim) Debug::LogWarning("main_corridor: the bell has no frame animation");
    // First tap: before is 0 and count becomes 1, so the bell starts. Second tap: before is 1 and
    // count reaches 2, so it stops and count returns to 0.
    const int before = count++;
    if (before == 0) {
        if (effect) effect->Play();
        if (ring) ring->Play();
        if (anim) {
            anim->isPlaying = true;
            anim->Start();
        }
    }
    if (count == 2) {
        count = 0;
        if (effect) effect->Stop();
        if (ring) ring->Stop();
        if (anim) anim->isPlaying = false;
    }
}

void main_corridor::light1(GameObject* torch) { toggle(torch, "light1"); }
void main_corridor::light2(GameObject* torch) { toggle(torch, "light2"); }

void main_corridor::clock(GameObject* needle) {
    // Returns before counting, so a call without a needle doesn't swap the meaning of the next
    // tap.
    if (!needle) {
        Debug::LogWarning("main_corridor: the clock has no needle");
        return;
    }
    const int before = clockcounter++;
    if (before == 0) {
        // A loop count of -1 repeats without end, so the needle turns until the second tap kills
        // the tween.
        Tween::LocalRotateTo(needle->transform(), -1500.0f, 10.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
        Tweens::Play(needle);
        if (AudioSource* a = clockSound()) a->Play();
    }
    if (clockcounter == 2) {
        clockcounter = 0;
        // The tween is removed, not paused; the next starting tap builds a new one.
        Tweens::Kill(needle);
        if (AudioSource* a = clockSound()) a->Stop();
    }
}

PW_REGISTER(main_corridor) {
    using M = main_corridor;
    t.field("bg", &M::bg)
        .field("brokenplates", &M::brokenplates)
        .field("content", &M::content)
        .field("bell_p", &M::bell_p)
        .field("count", &M::count)
        .field("clockcounter", &M::clockcounter)
        .state("instance", [](const M&) { return WriteCtx{}.ref(M::instance.get()); })
        .method("bell_action", &M::bell_action)
        .method("light1", &M::light1)
        .method("light2", &M::light2)
        .method("clock", &M::clock)
        .method("a1", &M::a1)
        .method("w8s", &M::w8s);
}

}  // namespace pw
