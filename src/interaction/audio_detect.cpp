/*
 * On contact, plays the other object's own audio source and, where it has an omousedown_soundplay,
 * both its drop and pick sounds; a source that is missing is skipped.
 */
#include "interaction/audio_detect.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"
#include "shell/omousedown_soundplay.h"

namespace pw {

void audio_detect::OnCollisionEnter2D(const Collision2D& c) {
    GameObject* o = c.gameObject;
    if (!o) return;
    if (auto* audio = o->GetComponent<AudioSource>()) audio->Play();
    if (auto* sounds = o->GetComponent<omousedown_soundplay>()) {
        if (AudioSource* drop = sounds->auddrop.get()) drop->Play();
        if (AudioSource* pick = sounds->audpick.get()) pick->Play();
    }
}

PW_REGISTER(audio_detect) {}

}  // namespace pw
