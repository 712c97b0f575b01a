/*
 * Plays audpick on press and auddrop on release, looking each source up at that moment; an unset
 * one simply stays silent.
 */
#include "shell/omousedown_soundplay.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"

namespace pw {

void omousedown_soundplay::OnMouseDown() {
    if (AudioSource* a = audpick.get()) a->Play();
}

void omousedown_soundplay::OnMouseUp() {
    if (AudioSource* a = auddrop.get()) a->Play();
}

PW_REGISTER(omousedown_soundplay) {
    t.field("audpick", &omousedown_soundplay::audpick).field("auddrop", &omousedown_soundplay::auddrop);
}

}  // namespace pw
