#pragma once
// A mouse that pops up and hides at random, is stunned by the hammer and gets angry at the finger.
#include "platform/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Sprite.h"
#include "platform/ui/EventSystem.h"

namespace pw {

class AudioSource;
class Collider2D;
class Image;

class HammerMouseController : public Component, public IPointerDownHandler {
public:
    Handle<Image> myImage;
    const Sprite* normal = nullptr;
    const Sprite* hit = nullptr;
    const Sprite* angry = nullptr;
    Handle<GameObject> stars;
    bool hammerHit = false;
    AudioClipRef handHitSound;
    AudioClipRef hammerHitSound;
    Handle<AudioSource> myAudio;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    // A tap on its picture, which still lands while the stunned mouse has its collider off.
    void OnPointerDown(const PointerEventData& e) override;

    // The timers, called by name.
    void ScaleZero();
    void ScaleOne();
    void BackToNormal();

private:
    static float popDelay();
    void show(const Sprite* s);
    void play(const AudioClipRef& clip);
    void setCollider(bool on);
};

}  // namespace pw
