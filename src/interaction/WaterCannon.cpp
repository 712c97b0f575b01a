/*
 * Plays waterParticle on press and stops it on release; with none wired, the first press logs a
 * warning, warned_ mutes later ones, and release does nothing.
 */
#include "interaction/WaterCannon.h"

#include "platform/core/Registry.h"
#include "platform/particles/ParticleSystem.h"

namespace pw {

void WaterCannon::OnMouseDown() {
    if (ParticleSystem* p = waterParticle.get()) p->Play();
    else if (!warned_) {
        warned_ = true;
        Debug::LogWarning("WaterCannon on '" + name() + "' has no waterParticle to spray");
    }
}

void WaterCannon::OnMouseUp() {
    if (ParticleSystem* p = waterParticle.get()) p->Stop();
}

PW_REGISTER(WaterCannon) { t.field("waterParticle", &WaterCannon::waterParticle); }

}  // namespace pw
