/*
 * Two timers keep the mouse cycling: ScaleZero hides it and schedules ScaleOne, which shows it and
 * schedules ScaleZero again. Hiding also runs BackToNormal, so the face, the collider and the
 * stars are reset while the mouse is out of sight. The hammer replaces the pending hide with a
 * later one, whereas a finger tap leaves the cycle alone and changes just the face and the sound.
 */
#include "places/home_town/HammerMouseController.h"

#include "platform/audio/AudioField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"

namespace pw {

// 3 or 4 whole seconds; the upper bound is exclusive.
float HammerMouseController::popDelay() { return static_cast<float>(Random::Range(3, 5)); }

void HammerMouseController::Start() {
    myImage = GetComponent<Image>();
    myAudio = GetComponent<AudioSource>();
    Invoke("ScaleZero", popDelay());
}

void HammerMouseController::show(const Sprite* s) {
    if (Image* img = myImage.get()) img->sprite = s;
    else Debug::LogWarning("HammerMouseController on '" + name() + "' has no image");
}

void HammerMouseController::play(const AudioClipRef& clip) {
    if (AudioSource* a = myAudio.get()) {
        a->setClip(clip);
        a->Play();
    }
}

void HammerMouseController::setCollider(bool on) {
    if (auto* box = GetComponent<BoxCollider2D>()) box->setEnabled(on);
}

void HammerMouseController::ScaleZero() {
    // Hidden by scale and not by SetActive, so the object and its components stay active while it
    // is down.
    transform()->setLocalScale({0, 0, 0});
    BackToNormal();
    Invoke("ScaleOne", popDelay());
}

void HammerMouseController::ScaleOne() {
    transform()->setLocalScale({1, 1, 1});
    Invoke("ScaleZero", popDelay());
}

void HammerMouseController::BackToNormal() {
    if (GameObject* s = stars.get()) s->SetActive(false);
    show(normal);
    setCollider(true);
    hammerHit = false;
}

void HammerMouseController::OnTriggerEnter2D(Collider2D* other) {
    if (!other || other->gameObject()->name != "Hammer") return;
    // With the collider off the hammer cannot land again until BackToNormal switches it back on.
    setCollider(false);
    if (GameObject* s = stars.get()) s->SetActive(true);
    hammerHit = true;
    show(hit);
    play(hammerHitSound);
    // A stunned mouse stays up until this hide.
    CancelInvoke("ScaleZero");
    // For example, a hit 1 s before the planned hide puts it off to 5 s from now.
    Invoke("ScaleZero", 5.0f);
}

void HammerMouseController::OnPointerDown(const PointerEventData&) {
    show(angry);
    play(handHitSound);
    // A second tap restarts the 5 s instead of letting the first timer end the angry face early.
    // ScaleZero may still restore the normal face sooner.
    CancelInvoke("BackToNormal");
    Invoke("BackToNormal", 5.0f);
}

void HammerMouseController::Update() {
    if (!hammerHit) return;
    // One degree a frame, not scaled by the frame time: 60 degrees a second at 60 frames a second.
    if (GameObject* s = stars.get()) s->transform()->setLocalRotationZ(s->transform()->localRotationZ() - 1.0f);
}

PW_REGISTER(HammerMouseController) {
    using C = HammerMouseController;
    t.field("myImage", &C::myImage)
        .field("normal", &C::normal)
        .field("hit", &C::hit)
        .field("angry", &C::angry)
        .field("stars", &C::stars)
        .field("hammerHit", &C::hammerHit)
        .field("handHitSound", &C::handHitSound)
        .field("hammerHitSound", &C::hammerHitSound)
        .field("myAudio", &C::myAudio)
        .method("ScaleZero", &C::ScaleZero)
        .method("ScaleOne", &C::ScaleOne)
        .method("BackToNormal", &C::BackToNormal);
}

}  // namespace pw
