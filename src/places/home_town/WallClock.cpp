/*
 * Turns two hands frame by frame while isStart is true; StartClock flips that flag and starts or
 * stops the bell and the sound with it. The bell, the hands and the audio source may each be
 * missing, and the rest still works.
 */
#include "places/home_town/WallClock.h"

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "shell/AchievementUpdater.h"

namespace pw::town {

void WallClock::StartClock() {
    isStart = !isStart;
    Animation* b = bell.get();
    AudioSource* audio = GetComponent<AudioSource>();
    if (!audio) Log::warning("WallClock on \"" + name() + "\" has no audio source");
    if (isStart) {
        if (b) b->Play();
        if (AchievementUpdater* a = AchievementUpdater::Instance.get()) a->Add("clock", 50.0f);
        if (audio) audio->Play();
    } else {
        if (b) b->Stop();
        if (audio) audio->Stop();
    }
}

void WallClock::Update() {
    if (!isStart) return;
    // The step is a fixed amount per frame: at 60 frames a second this hand moves 300 a second and
    // the other 120.
    if (GameObject* m = Mint.get()) m->transform()->setLocalRotationZ(m->transform()->localRotationZ() - 5.0f);
    if (GameObject* h = Hour.get()) h->transform()->setLocalRotationZ(h->transform()->localRotationZ() - 2.0f);
}

PW_REGISTER(WallClock) {
    t.field("Mint", &WallClock::Mint)
        .field("Hour", &WallClock::Hour)
        .field("isStart", &WallClock::isStart)
        .field("bell", &WallClock::bell)
        .method("StartClock", &WallClock::StartClock);
}

}  // namespace pw::town
