/*
 * One switch, flying, keeps the animator and sound in the opposite state to the two buttons, so no
 * second tap can come through them during a flight. ButterFlyClicked turns it on and
 * DisableAnimator turns it off; both are registered by name with the fields.
 */
#include "places/home_town/ButterfullyFlyRouteController.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"

namespace pw {

void ButterfullyFlyRouteController::Start() { _myaudio = GetComponent<AudioSource>(); }

// Each handle is tested by itself, so a butterfly without sound or without a second button still
// switches the rest.
void ButterfullyFlyRouteController::flying(bool on) {
    if (Animator* a = myAnim.get()) a->setEnabled(on);
    if (Button* b = myBtn.get()) b->setEnabled(!on);
    if (Button* b = myBtn2.get()) b->setEnabled(!on);
    if (AudioSource* s = _myaudio.get()) {
        if (on) s->Play();
        else s->Stop();
    }
}

void ButterfullyFlyRouteController::ButterFlyClicked() { flying(true); }

void ButterfullyFlyRouteController::DisableAnimator() { flying(false); }

PW_REGISTER(ButterfullyFlyRouteController) { ButterfullyFlyRouteController::reflect(t); }

void ButterfullyFlyRouteController::reflect(TypeBuilder<ButterfullyFlyRouteController>& t) {
    using C = ButterfullyFlyRouteController;
    t.field("myAnim", &C::myAnim)
        .field("myBtn", &C::myBtn)
        .field("myBtn2", &C::myBtn2)
        .field("_myaudio", &C::_myaudio)
        .method("ButterFlyClicked", &C::ButterFlyClicked)
        .method("DisableAnimator", &C::DisableAnimator);
}

}  // namespace pw
