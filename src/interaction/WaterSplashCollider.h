#pragma once
// A dirt splash that a dragged sponge wipes away, a little with each new touch; once gone it
// comes back after 8 s.
#include "platform/Engine.h"

namespace pw {

class Image;
class DragAndDropTarvo;
class AudioSource;

class WaterSplashCollider : public Component {
public:
    Handle<Image> myImage;
    Handle<DragAndDropTarvo> drag;

    // The splash that started last.
    static Handle<WaterSplashCollider> instance;

    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    void ResetAgain();

private:
    AudioSource* cleanSound();
    bool warnedNoSound_ = false;
    void stopCleanSound();
};

}  // namespace pw
