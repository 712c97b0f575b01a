/*
 * HammerHit plays the hammer clip, and the clip's event calls HammerHitSound, so a blow is counted
 * and heard when the hammer lands and not at the click. Each blow widens the crack and plays the
 * hit particles; the second also plays the break particles and schedules ShowTurtle. That hides
 * the ice and the crack, brings out the turtle and switches this object off.
 */
#include "places/home_town/HammerIceHit.h"

#include "platform/anim/Animation.h"
#include "platform/audio/AudioField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace pw {

void HammerIceHit::Start() {
    myanim = GetComponent<Animation>();
    myAudio = GetComponent<AudioSource>();
}

void HammerIceHit::HammerHit() {
    if (Animation* a = myanim.get()) a->Play();
    else Debug::LogWarning("HammerIceHit on '" + name() + "' has no clip player");
}

void HammerIceHit::HammerHitSound() {
    ++count;
    if (AudioSource* a = myAudio.get()) {
        a->setClip(hammerIcehit);
        a->Play();
    }
    if (Image* c = crack.get()) {
        Transform* t = c->transform();
        const Vec3 s = t->localScale();
        // Both axes grow by 0.5 a blow, so a crack that starts at scale 1 is at 2 after the
        // second.
        t->setLocalScale({s.x + 0.5f, s.y + 0.5f, 0.0f});
    } else {
        Debug::LogWarning("HammerIceHit on '" + name() + "' has no crack image");
    }
    if (GameObject* p = hitParticle.get()) {
        // Activating an object that is already active does nothing, so in that case its particle
        // systems are started directly.
        if (p->activeSelf()) {
            for (ParticleSystem* ps : p->GetComponentsInChildren<ParticleSystem>()) ps->Play(false);
        } else {
            p->SetActive(true);
        }
    }
    // Tested for equality, so a third blow during the 2 s wait does not schedule a second reveal.
    if (count == 2) {
        if (ParticleSystem* b = breakParticle.get()) b->Play();
        Invoke("ShowTurtle", 2.0f);
    }
}

void HammerIceHit::ShowTurtle() {
    if (Image* i = ice.get()) i->setEnabled(false);
    if (Image* c = crack.get()) c->setEnabled(false);
    if (Image* t = turtle.get()) {
        // White at full alpha shows the sprite in its own colours, whatever tint or transparency
        // it had.
        t->color = Color{1, 1, 1, 1};
        if (auto* clips = t->GetComponent<Animation>()) clips->Play();
        if (auto* audio = t->GetComponent<AudioSource>()) audio->Play();
        if (auto* button = t->GetComponent<Button>()) button->interactable = true;
    } else {
        Debug::LogWarning("HammerIceHit on '" + name() + "' has no turtle");
    }
    // Done last, once the turtle is started. The turtle has to live outside this object, or it
    // would vanish with it.
    gameObject()->SetActive(false);
}

PW_REGISTER(HammerIceHit) {
    using C = HammerIceHit;
    t.field("ice", &C::ice)
        .field("crack", &C::crack)
        .field("turtle", &C::turtle)
        .field("hammerIcehit", &C::hammerIcehit)
        .field("hitParticle", &C::hitParticle)
        .field("breakParticle", &C::breakParticle)
        .field("myAudio", &C::myAudio)
        .field("myanim", &C::myanim)
        .field("count", &C::count)
        .method("HammerHit", &C::HammerHit)
        .method("HammerHitSound", &C::HammerHitSound)
        .method("ShowTurtle", &C::ShowTurtle);
}

}  // namespace pw
