#pragma once
// A block of ice that cracks under two hammer blows and frees the turtle inside.
#include "platform/Engine.h"
#include "platform/audio/AudioClip.h"

namespace pw {

class Animation;
class AudioSource;
class Image;
class ParticleSystem;

class HammerIceHit : public Component {
public:
    Handle<Image> ice;
    Handle<Image> crack;
    Handle<Image> turtle;
    AudioClipRef hammerIcehit;
    Handle<GameObject> hitParticle;
    Handle<ParticleSystem> breakParticle;
    Handle<AudioSource> myAudio;
    Handle<Animation> myanim;
    int count = 0;

    void Start() override;
    // Bound to the button: plays the blow, whose clip event lands it.
    void HammerHit();
    // The blow clip's event.
    void HammerHitSound();
    // Called by name 2 s after the break.
    void ShowTurtle();
};

}  // namespace pw
