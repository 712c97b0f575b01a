#pragma once
// The beach spoon: it fills whenever it goes into the sand heap and pours into the bucket.
#include "platform/Engine.h"
#include "platform/audio/AudioClip.h"

namespace pw {

class AudioSource;
class Image;

class SandSpoonColliderController : public Component {
public:
    Handle<Image> spoonSand;  // shown: the spoon is full
    Handle<AudioSource> myAudio;
    AudioClipRef sandIn;
    AudioClipRef sandOut;

    void OnTriggerEnter2D(Collider2D* other) override;
    void SandOut();
};

}  // namespace pw
