/*
 * Copies slider values to audio sources by polling. Start finds the two sources by object name,
 * and the first change of a slider starts a follow routine for it. The music and the sounds share
 * that routine's code, told apart by an index, but each has its own handle, so they run
 * independently.
 */
#include "shell/sound_Settings.h"

#include "platform/core/Registry.h"

namespace pw {

namespace {

// The audio source of the object with that name; `found` tells whether the object exists.
AudioSource* sourceOf(const char* objectName, bool& found) {
    GameObject* go = GameObject::Find(objectName);
    found = go != nullptr;
    return go ? go->GetComponent<AudioSource>() : nullptr;
}

}  // namespace

void sound_Settings::Start() {
    bool found = false;
    AudioSource* music = sourceOf("BgSound", found);
    // If no such object exists, the source wired in the scene data stays. If it exists without a
    // source, the handle becomes null and follow sets nothing.
    if (found) {
        bg_music = music;
        if (!music) Log::warning("sound_Settings on '" + name() + "': \"BgSound\" has no audio source");
    }
    AudioSource* sounds = sourceOf("Sounds", found);
    if (found) {
        soundmanager = sounds;
        if (!sounds) Log::warning("sound_Settings on '" + name() + "': \"Sounds\" has no audio source");
    }
}

Routine sound_Settings::follow(int which) {
    // Ends only with the panel: deactivation stops it, and the next slider change starts it anew.
    while (true) {
        // Slider and source are looked up on every pass, so one that is wired or lost later is
        // noticed within a tick.
        Slider* s = (which == 0 ? musicslider : soundslider).get();
        if (!s) {
            // One flag per slider, or the loop would log ten times a second.
            if (!warnedSlider_[which])
                Log::warning("sound_Settings on '" + name() + "': no " + (which == 0 ? "musicslider" : "soundslider") +
                             " wired");
            warnedSlider_[which] = true;
        } else if (AudioSource* a = (which == 0 ? bg_music : soundmanager).get()) {
            a->setVolume(s->value());
        }
        co_await WaitForSeconds(0.1f);
    }
}

void sound_Settings::bgmusic_controller() {
    // A drag sends many change events; without this test each would add another loop writing the
    // same volume.
    if (musicRoutine_.running()) return;
    musicRoutine_ = StartCoroutine(follow(0), "MusicVolume");
}

void sound_Settings::sound_controller() {
    if (soundRoutine_.running()) return;
    soundRoutine_ = StartCoroutine(follow(1), "SoundVolume");
}

PW_REGISTER(sound_Settings) { sound_Settings::reflect(t); }

void sound_Settings::reflect(TypeBuilder<sound_Settings>& t) {
    using S = sound_Settings;
    t.field("bg_music", &S::bg_music)
        .field("soundmanager", &S::soundmanager)
        .field("musicslider", &S::musicslider)
        .field("soundslider", &S::soundslider)
        .state("musicRoutine", [](const S& s) { return s.musicFollowing(); })
        .state("soundRoutine", [](const S& s) { return s.soundFollowing(); })
        .method("bgmusic_controller", &S::bgmusic_controller)
        .method("sound_controller", &S::sound_controller);
}

}  // namespace pw
