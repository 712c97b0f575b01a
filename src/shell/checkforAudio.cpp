/*
 * Stops and restarts the audio source on the object named BgSound, looked up afresh at each press
 * and release; without that object or source nothing happens.
 */
#include "shell/checkforAudio.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"

namespace pw {

namespace {

AudioSource* music() {
    GameObject* go = GameObject::Find("BgSound");
    return go ? go->GetComponent<AudioSource>() : nullptr;
}

}  // namespace

void checkforAudio::press() {
    if (AudioSource* a = music()) a->Stop();
}

void checkforAudio::unpress() {
    if (AudioSource* a = music()) a->Play();
}

PW_REGISTER(checkforAudio) { t.method("press", &checkforAudio::press).method("unpress", &checkforAudio::unpress); }

}  // namespace pw
