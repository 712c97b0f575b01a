/*
 * Runs the living room's buttons, most of which flip something on or off and report to the
 * achievements. No on/off fields are kept; the state is read from the scene. The air conditioner
 * goes by its sprite, the music by whether its particles play, and the decoration lights by their
 * active flag. Start() puts the air conditioner into its off picture, on which the first press
 * depends.
 */
#include "places/home_town/livingroom.h"

#include <string>

#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"
#include "shell/AchievementUpdater.h"

namespace pw {

namespace {

void report(const std::string& key) {
    if (AchievementUpdater* a = AchievementUpdater::Instance.get()) a->Add(key, 50.0f);
}

// A particle system together with the sound on its object.
void playWithSound(ParticleSystem* ps, bool on) {
    // ps must not be null. The sound is optional: without an audio source only the particles
    // change.
    on ? ps->Play() : ps->Stop();
    if (auto* audio = ps->GetComponent<AudioSource>()) on ? audio->Play() : audio->Stop();
}

// Accepts a null object, so callers can pass a lookup's result straight in; a missing object and a
// missing component give the same warning.
template <class T> T* partOf(GameObject* o, const std::string& what) {
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) Debug::LogWarning("livingroom: " + what + " is missing");
    return c;
}

}  // namespace

GameObject* livingroom::item(int index) const {
    // Only the upper bound is tested, so index must be 0 or more.
    GameObject* o = index < static_cast<int>(items.size()) ? items[index].get() : nullptr;
    if (!o) Debug::LogWarning("livingroom on '" + name() + "' has no item " + std::to_string(index));
    return o;
}

void livingroom::Start() {
    // Any sprite but acoff counts as running in ac_action(), so with another picture the first
    // press would stop the air conditioner instead of starting it.
    if (Image* img = partOf<Image>(item(0), "the air conditioner's image")) img->sprite = acoff;
}

void livingroom::ac_action() {
    Image* img = partOf<Image>(item(0), "the air conditioner's image");
    if (!img) return;
    if (img->sprite == acoff) {
        playWithSound(ac_p.checked(), true);
        img->sprite = acon;
        report("AC");
    } else {
        playWithSound(ac_p.checked(), false);
        img->sprite = acoff;
    }
}

void livingroom::music_player() {
    GameObject* player = item(1);
    if (!player) return;
    // The particles are expected on the player's first child. A player without children yields
    // null, which partOf() reports.
    GameObject* child = player->transform()->childCount() > 0 ? player->transform()->GetChild(0)->gameObject() : nullptr;
    ParticleSystem* ps = partOf<ParticleSystem>(child, "the music player's particles");
    if (!ps) return;
    if (!ps->isPlaying()) {
        playWithSound(ps, true);
        // Reported on starting only, as with the air conditioner.
        report("Music");
    } else {
        playWithSound(ps, false);
    }
}

void livingroom::lights() {
    GameObject* deco = item(2);
    if (!deco) return;
    // The object's active flag decides for both, and the particles follow it.
    if (deco->activeSelf()) {
        deco->SetActive(false);
        lights_p.checked()->Stop();
    } else {
        deco->SetActive(true);
        lights_p.checked()->Play();
    }
}

void livingroom::plantsshake() {
    GameObject* plant = item(3);
    if (!plant) return;
    Tween::ShakeRotation(plant->transform(), 0.5f, 5.0f).SetEase(Ease::InOutBounce);
    // Started anew on each press; no method of this class stops it.
    playWithSound(leave_p.checked(), true);
}

void livingroom::tvach() { report("Television"); }

PW_REGISTER(livingroom) {
    t.field("items", &livingroom::items)
        .field("ac_p", &livingroom::ac_p)
        .field("lights_p", &livingroom::lights_p)
        .field("leave_p", &livingroom::leave_p)
        .field("acon", &livingroom::acon)
        .field("acoff", &livingroom::acoff)
        .method("ac_action", &livingroom::ac_action)
        .method("music_player", &livingroom::music_player)
        .method("lights", &livingroom::lights)
        .method("plantsshake", &livingroom::plantsshake)
        .method("tvach", &livingroom::tvach);
}

}  // namespace pw
