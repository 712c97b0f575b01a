/*
 * Entering the object named "Sand" shows the sand image and plays the filling clip; SandOut plays
 * the emptying clip and leaves hiding the image to its caller.
 */
#include "places/home_town/SandSpoonColliderController.h"

#include "platform/audio/AudioField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Image.h"

namespace pw {

namespace {
void playOn(const Handle<AudioSource>& src, const AudioClipRef& clip) {
    AudioSource* a = src.checked();
    // Both sounds share one source, so the clip must be set before Play.
    a->setClip(clip);
    a->Play();
}
}  // namespace

void SandSpoonColliderController::OnTriggerEnter2D(Collider2D* other) {
    // Matched by object name, not tag, so a renamed heap would no longer fill the spoon.
    if (other->gameObject()->name != "Sand") return;
    spoonSand.checked()->setEnabled(true);
    playOn(myAudio, sandIn);
}

void SandSpoonColliderController::SandOut() { playOn(myAudio, sandOut); }

PW_REGISTER(SandSpoonColliderController) {
    using S = SandSpoonColliderController;
    t.field("spoonSand", &S::spoonSand)
        .field("myAudio", &S::myAudio)
        .field("sandIn", &S::sandIn)
        .field("sandOut", &S::sandOut)
        .method("SandOut", &S::SandOut);
}

}  // namespace pw
