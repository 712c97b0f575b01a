/*
 * Plays one of two clips through the AudioSource that Start looks up on the same object, replacing
 * what the layout gave myAudio.
 */
#include "places/home_town/BucketSoundController.h"

#include "platform/audio/AudioField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"

namespace pw {

void BucketSoundController::Start() { myAudio = GetComponent<AudioSource>(); }

void BucketSoundController::SandInPlay() {
    // Both sounds share one source, so the clip is set anew before each Play; otherwise the last
    // one used would be heard.
    myAudio.checked()->setClip(sand1);
    myAudio->Play();
}

void BucketSoundController::SandOutPlay() {
    myAudio.checked()->setClip(sand2);
    myAudio->Play();
}

PW_REGISTER(BucketSoundController) {
    using B = BucketSoundController;
    t.field("sand1", &B::sand1)
        .field("sand2", &B::sand2)
        .field("myAudio", &B::myAudio)
        .method("SandInPlay", &B::SandInPlay)
        .method("SandOutPlay", &B::SandOutPlay);
}

}  // namespace pw
