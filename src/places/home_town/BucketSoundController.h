#pragma once
// The bucket's two sand sounds, played from its animation.
#include "platform/Engine.h"
#include "platform/audio/AudioClip.h"

namespace pw {

class AudioSource;

class BucketSoundController : public Component {
public:
    AudioClipRef sand1;
    AudioClipRef sand2;
    Handle<AudioSource> myAudio;

    void Start() override;
    void SandInPlay();
    void SandOutPlay();
};

}  // namespace pw
