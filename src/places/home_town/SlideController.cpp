/*
 * Sorts what touches the slide by tag. A "Player" toy is held in TempBall and parented here, and
 * the slide's own animation starts 0.1 s later; EnableBallCollider, registered by name, then swaps
 * the toy for a copy. A "Character" is parented too, but moves by its own Animator and is never
 * copied.
 */
#include "places/home_town/SlideController.h"

#include "places/home_town/PlaygroundItems.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider2D.h"
#include "shell/SoundManager.h"

namespace pw {

void SlideController::OnTriggerEnter2D(Collider2D* other) {
    GameObject* o = other->gameObject();
    // One toy at a time: a second one would take the first one's place and leave it buried here.
    if (o->CompareTag("Player") && !playground::holding(TempBall)) {
        playground::takeOver(o);
        TempBall = o;
        // Kept before the toy is renamed, because EnableBallCollider gives this name to the copy.
        Name = o->name;
        other->setEnabled(false);
        o->name = "Bunny";
        o->transform()->SetParent(transform(), true);
        o->transform()->SetSiblingIndex(0);
        Invoke("Dealy", 0.1f);
    }
    if (o->CompareTag("Character")) {
        o->transform()->SetParent(transform(), true);
        o->transform()->SetSiblingIndex(0);
        Animator* anim = o->GetComponent<Animator>();
        if (anim) anim->setEnabled(true);
        if (SoundManager* sm = SoundManager::Instance.get()) sm->PlayLaughSounds();
        // The laugh and the new parent don't depend on an Animator; only the clip does.
        if (!anim) return;
        if (name() == "Slide") anim->Play("CharacterBig");
        else if (name() == "SmallSlide") anim->Play("CharacterSmallSlide");
    }
}

// OnTriggerEnter2D invokes this by its string name, so renaming it means changing that call and
// the registration too.
void SlideController::Dealy() {
    if (auto* clip = GetComponent<Animation>()) clip->Play();
}

void SlideController::EnableBallCollider() {
    GameObject* item = TempBall.get();
    // Nothing to copy, nothing to place.
    if (!item || item->isMarkedForDestroy()) return;
    GameObject* copy = playground::copyBack(item, "SlideController on '" + name() + "'");
    if (!copy) return;
    copy->name = Name;
    Generated = copy;
    // The toy goes only once its copy exists; if copyBack gives none, it stays in TempBall.
    Destroy(item);
    if (name() == "Slide") copy->transform()->setLocalPosition({-768.9f, -6.5f, 0});
    else if (name() == "SmallSlide") copy->transform()->setLocalPosition({-493.9745f, 6.577698f, 0});
}

PW_REGISTER(SlideController) { SlideController::reflect(t); }

void SlideController::reflect(TypeBuilder<SlideController>& t) {
    using C = SlideController;
    t.field("TempBall", &C::TempBall)
        .field("Name", &C::Name)
        .field("Generated", &C::Generated)
        .method("Dealy", &C::Dealy)
        .method("EnableBallCollider", &C::EnableBallCollider);
}

}  // namespace pw
