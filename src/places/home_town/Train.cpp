/*
 * Moves the train left and turns its wheels while IsStart is true. StartTrain flips that flag, and
 * Start calls it once, so a train with the default false begins to run.
 */
#include "places/home_town/Train.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "shell/SoundManager.h"

namespace pw {

// The train runs as soon as its place is shown.
void Train::Start() { StartTrain(); }

void Train::StartTrain() {
    if (SoundManager* sm = SoundManager::Instance.get()) sm->PlayObjectsSounds(27);
    const bool wasRunning = IsStart;
    IsStart = !IsStart;
    AudioSource* audio = GetComponent<AudioSource>();
    // The flag has already flipped here, so a train without an audio source still starts and
    // stops.
    if (!audio) {
        Log::warning("Train on \"" + name() + "\" has no audio source");
        return;
    }
    wasRunning ? audio->Stop() : audio->Play();
}

void Train::Update() {
    if (!IsStart) return;
    for (const Handle<GameObject>& tyre : Tyres)
        if (GameObject* t = tyre.get()) t->transform()->setLocalRotationZ(t->transform()->localRotationZ() + 5.0f);
    Transform* t = transform();
    const Vec3 p = t->localPosition();
    // StartPosition has to lie right of EndingPosition for a run between them. At Speed 100 a
    // frame of 0.02 s moves the train 2 units; once x is at or below the end, it jumps back.
    if (p.x > EndingPosition) t->setLocalPosition({p.x - Speed * Time::deltaTime(), p.y, 0});
    else t->setLocalPosition({StartPosition, p.y, 0});
}

PW_REGISTER(Train) {
    t.field("StartPosition", &Train::StartPosition)
        .field("EndingPosition", &Train::EndingPosition)
        .field("Speed", &Train::Speed)
        .field("Tyres", &Train::Tyres)
        .field("IsStart", &Train::IsStart)
        .method("StartTrain", &Train::StartTrain);
}

}  // namespace pw
