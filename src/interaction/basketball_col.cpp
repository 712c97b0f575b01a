/*
 * Catches an object named "ball" by making it a child of this one, then plays the particle burst
 * and the audio source on the burst's object.
 */
#include "interaction/basketball_col.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics2D.h"

namespace pw {

void basketball_col::OnTriggerEnter2D(Collider2D* other) {
    GameObject* o = other->gameObject();
    if (o->name != "ball") return;
    // Done before the burst is checked, so the ball is caught even with no effect wired.
    o->transform()->SetParent(transform(), true);
    ParticleSystem* burst = prtcl.get();
    if (!burst) {
        if (!warned_) Debug::LogWarning("basketball_col on '" + name() + "': no burst (prtcl) wired; the catch is silent");
        // The flag is shared with the audio warning below, so whichever comes first mutes the
        // other.
        warned_ = true;
        return;
    }
    burst->Play();
    if (auto* audio = burst->gameObject()->GetComponent<AudioSource>()) audio->Play();
    else if (!warned_) {
        warned_ = true;
        Debug::LogWarning("basketball_col on '" + name() + "': the burst's object has no audio source");
    }
}

PW_REGISTER(basketball_col) { t.field("prtcl", &basketball_col::prtcl); }

}  // namespace pw
